// Noding one pair of chains: choose the kernel for their types, then replace them by the pieces that its hits make.
#pragma once

#include "engine/noding/chain_sweep.hpp"
#include "engine/noding/kernel.hpp"

struct chain_pair {
    chain_sweep& sweep;
    int32_t a, b;  // rows
    double tol;    // the run's same-point tolerance
    const gx_te_rules& rules;
    chain_rows pieces;  // the rows of the pieces that have replaced one chain or both
};

// Cut both chains where they cross, or where one comes within tolerance of the other. A chain that was cut is DELETED
// and emptied, and the list may move. Nothing happens unless both are live. 0 after a report.
int gx_te_fuzzy_int_prim(chain_pair& pair);
int gx_te_fuzzy_proj_prim(chain_pair& pair);

// A kernel, and whether it takes the pair's second chain first. A null kernel leaves the pair alone.
struct kernel_choice {
    pair_kernel kernel = nullptr;
    bool swapped = false;

    operand_side side_of_a() const { return swapped ? operand_side::b : operand_side::a; }
    int operator()(indexed_chain a, indexed_chain b, hit_list& hits) const {
        return !kernel || (swapped ? kernel(b, a, hits) : kernel(a, b, hits));
    }
};

constexpr kernel_choice swapped(pair_kernel kernel) { return {kernel, true}; }

// The kernels for one type of first chain, by the type of the second.
struct kernel_row {
    kernel_choice node, path, line, arc, circle, curve;

    kernel_choice choice_for(chain_type second) const;
};
