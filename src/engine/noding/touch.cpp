// The touch pass. Chains that run through the same vertices are cut where such a run begins and ends, so that a
// shared border becomes two identical chains, which merge before any crossing is looked for.
//
//     a  o---.           .---o
//             x===o===o===x            x: cut
//     b  o---'           '---o
//
// Matching vertices takes a sort, and most vertices have no partner. Nearly all of those are ruled out first: along
// long chains by boxes, and then one by one by a hash grid.
#include <bit>

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/links.hpp"
#include "engine/noding/coord_refs.hpp"
#include "engine/noding/noding.hpp"
#include "engine/noding/split.hpp"
#include "runtime/sort.hpp"

namespace {

// Twice the distance at which points of that tolerance are the same, against rounding.
double reach_for(double tol) { return 2 * (tol + fuzzy_floor); }

// Knows which cells of a fine grid hold more than one vertex. Each cell has two counters in one word, which it
// shares with other cells, so the filter may err towards "crowded".
class crowding_filter {
public:
    // Vertices up to `reach` apart always have a cell in common.
    [[nodiscard]] bool prepare(uint64_t vertex_count, double reach) {
        const uint64_t counters =
            std::bit_ceil(std::max<uint64_t>(vertex_count * counters_per_vertex, uint64_t{2} * word_bits));
        shift_ = 64 - std::countr_zero(counters);
        half_reach_ = reach / 2;
        cells_per_unit_ = 1 / (reach * cell_reaches);
        return words_.resize(counters / word_bits);
    }

    void add(const st_coord& p) {
        for_each_counter(p, [&](word& bits, uint32_t own) {
            bits.twice |= bits.once & own;
            bits.once |= own;
        });
    }

    bool is_crowded(const st_coord& p) {
        bool crowded = false;
        for_each_counter(p, [&](const word& bits, uint32_t own) { crowded |= (bits.twice & own) == own; });
        return crowded;
    }

private:
    static constexpr uint64_t counters_per_vertex = 16;
    static constexpr uint32_t word_bits_log2 = 5, word_bits = 1 << word_bits_log2;
    // Wide enough that few vertices straddle a border, and odd so that round coordinates do not.
    static constexpr double cell_reaches = 61.7;

    struct word {
        uint32_t once, twice;
    };

    // Adding 1.5 * 2^52 rounds to a whole number, and the sum's bits name the cell however large or odd the value.
    uint64_t cell_of(double value) const { return std::bit_cast<uint64_t>(value * cells_per_unit_ + 0x1.8p52); }

    template <class Visit>
    void for_each_counter(const st_coord& p, Visit visit) {
        const auto at = [&](uint64_t column, uint64_t line) {
            const uint64_t mixed = column * 0x9e3779b97f4a7c15u;
            const uint64_t hash = ((mixed ^ mixed >> 32) + line) * 0xd6e8feb86659fd93u;
            const uint64_t counter = hash >> shift_, second = (hash << (64 - shift_)) >> (64 - word_bits_log2);
            visit(words_[static_cast<size_t>(counter / word_bits)], 1u << counter % word_bits | 1u << second);
        };
        const uint64_t left = cell_of(p.x - half_reach_), right = cell_of(p.x + half_reach_);
        const uint64_t low = cell_of(p.y - half_reach_), high = cell_of(p.y + half_reach_);
        at(left, low);
        if (right != left) at(right, low);
        if (high != low) at(left, high);
        if (right != left && high != low) at(right, high);
    }

    scratch_list<word> words_;
    int shift_ = 0;
    double half_reach_ = 0, cells_per_unit_ = 0;
};

// Vertices `first` to `end` - 1 of the chain at place `tag` among those of the pass.
struct vertex_block {
    const gx_te_coord* vertices;
    int32_t tag;
    uint32_t first, end;
    bool of_ring;
};
using vertex_blocks = scratch_list<vertex_block>;

constexpr uint32_t vertices_per_block = 64;

bool list_blocks(const nlst* chains, std::span<const int32_t> rows, vertex_blocks& blocks) {
    for (int32_t tag = 0; const int32_t row : rows) {
        const auto vertices = coords_of(chain_at(chains, row));
        const auto count = static_cast<uint32_t>(vertices.size());
        const bool closed = count > 1 && same_xy(vertices.front(), vertices.back());
        for (uint32_t first = 0; first < count; first += vertices_per_block) {
            if (!blocks.append({vertices.data(), tag, first, std::min(first + vertices_per_block, count), closed})) {
                return false;
            }
        }
        ++tag;
    }
    return true;
}

std::span<const gx_te_coord> vertices_in(const vertex_block& block) {
    return {block.vertices + block.first, block.vertices + block.end};
}

// Drops the blocks that come within tolerance of no block of another chain.
bool drop_lonely_blocks(vertex_blocks& blocks) {
    scratch_list<box2d> boxes;
    for (const vertex_block& block : blocks) {
        vertex_bounds bounds;
        for (const gx_te_coord& vertex : vertices_in(block)) bounds.add(vertex);
        if (!boxes.append(widened(bounds.box(), reach_for(std::max(fuzzy_floor, bounds.tolerance()))))) return false;
    }
    box_index index;
    vertex_blocks kept;
    if (!index.build(boxes.size(), box_layout::scattered, [&](uint32_t k) { return boxes[k]; })) return false;
    for (uint32_t k = 0; k < blocks.size(); ++k) {
        const bool lonely =
            index.for_each_meeting(boxes[k], [&](uint32_t other) { return blocks[other].tag == blocks[k].tag; });
        if (!lonely && !kept.append(blocks[k])) return false;
    }
    blocks = std::move(kept);
    return true;
}

bool prepare_filter(const vertex_blocks& blocks, crowding_filter& filter) {
    uint64_t count = 0;
    double tol = fuzzy_floor;
    for (const vertex_block& block : blocks) {
        for (const gx_te_coord& vertex : vertices_in(block)) tol = std::max(tol, vertex.tol);
        count += block.end - block.first;
    }
    if (!filter.prepare(count, reach_for(tol))) return false;
    for (const vertex_block& block : blocks) {
        const bool repeats_last = block.of_ring && block.first == 0;
        for (const gx_te_coord& vertex : vertices_in(block).subspan(repeats_last)) filter.add(vertex);
    }
    return true;
}

// Lists the vertices that may have a partner, each tagged with its chain's place in `rows`.
bool list_candidates(const nlst* chains, std::span<const int32_t> rows, const gx_te_rules& rules,
                     scratch_list<gx_te_coord_ref>& refs) {
    vertex_blocks blocks;
    if (!list_blocks(chains, rows, blocks)) return false;
    const bool mostly_long = blocks.size() > 4 * rows.size();
    crowding_filter filter;
    if ((mostly_long && !drop_lonely_blocks(blocks)) || !prepare_filter(blocks, filter)) return false;

    const vertex_block* block = blocks.begin();
    for (int32_t tag = 0; tag < std::ssize(rows); ++tag) {
        if (!announce_progress(rules)) return false;
        for (; block != blocks.end() && block->tag == tag; ++block) {
            for (auto index = static_cast<int32_t>(block->first); const gx_te_coord& vertex : vertices_in(*block)) {
                if (filter.is_crowded(vertex) && !refs.append({&vertex, tag, vertex.tol, index, ref_unlinked})) {
                    return false;
                }
                ++index;
            }
        }
    }
    return true;
}

// A run goes on through a vertex that just one other chain has, if the vertices on both sides are shared as well.
bool is_inside_run(std::span<const gx_te_coord_ref> shared, size_t k) {
    return shared[k].link == 0 && k > 0 && k + 1 < shared.size() && shared[k + 1].vertex - shared[k - 1].vertex == 2;
}

// `shared` lists the chain's shared vertices in order. A chain that is cut is deleted.
int gx_te_fuzzy_int_path_touch_split(gx_te_chain& chain, std::span<const gx_te_coord_ref> shared, nlst*& pieces,
                                     double tol) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    size_t start = 0;
    for (size_t k = 0; k < shared.size(); ++k) {
        const auto cut = static_cast<size_t>(shared[k].vertex);
        if (cut == 0 || cut + 1 == vertices.size() || is_inside_run(shared, k)) continue;
        if (!append_piece(chain, vertices.subspan(start, cut - start + 1), pieces, tol)) return 0;
        start = cut;
    }
    if (start == 0) return 1;
    if (!append_piece(chain, vertices.subspan(start), pieces, tol)) return 0;
    chain.status = chain_status::deleted;
    gx_te_geo_free_chain(chain);
    return 1;
}

// A coverage yields every border twice. So that the copies do not all pile up, pieces are merged and linked in as soon
// as no chain still to be cut can reach them.
class piece_queue {
public:
    piece_queue(nlst* chains, const gx_te_rules& rules) : unstarted_(chains), rules_(rules) {}

    nlst*& pieces() { return pieces_.slot(); }

    // No piece yet to come starts left of x.
    [[nodiscard]] bool advance_to(double x) {
        if (pieces_.size() < next_flush_) return true;
        sort_chains(pieces_.get());
        if (!gx_te_split_remove_duplicate_chains(pieces_.get(), rules_)) return false;
        for (gx_te_chain& piece : pieces_) {
            if (!is_live(piece)) {
                gx_te_geo_free_chain(piece);
            } else if (piece.mer.xmax < x && !unstarted_.insert(piece)) {
                return false;
            }
        }
        pieces_.remove_where([](const gx_te_chain& piece) { return !piece.coords; });
        next_flush_ = 2 * uint64_t{pieces_.size()} + batch;
        return true;
    }

    [[nodiscard]] bool finish() {
        chain_rows inserted;
        return pieces_.empty() || gx_te_split_chain_by_list(pieces_.get(), unstarted_, rules_, inserted);
    }

private:
    static constexpr uint64_t batch = 4096;

    chain_sweep unstarted_;
    const gx_te_rules& rules_;
    owned_chain_list pieces_;
    uint64_t next_flush_ = batch;
};

}  // namespace

int gx_te_fuzzy_int_path_touch(nlst* chains, std::span<const int32_t> listed, bool& replaced,
                               const gx_te_rules& rules) {
    replaced = false;
    chain_rows rows;
    if (!rows.append_all(listed)) return 0;
    sort_stably(rows,
                [&](int32_t a, int32_t b) { return chain_at(chains, a).mer.xmin < chain_at(chains, b).mer.xmin; });

    scratch_list<gx_te_coord_ref> shared;
    if (!list_candidates(chains, rows.span(), rules, shared) || !gx_te_duplicates_coord_count_matches(shared.span())) {
        return 0;
    }
    shared.remove_where([](const gx_te_coord_ref& ref) { return ref.link == ref_unlinked; });

    piece_queue queue(chains, rules);
    const gx_te_coord_ref* end = shared.begin();
    for (int32_t tag = 0; int32_t row : rows) {
        const gx_te_coord_ref* const first = end;
        while (end != shared.end() && end->index == tag) ++end;
        if (!announce_progress(rules) || !queue.advance_to(chain_at(chains, row).mer.xmin) ||
            !gx_te_fuzzy_int_path_touch_split(chain_at(chains, row), {first, end}, queue.pieces(),
                                              rules.tol.same_tol)) {
            return 0;
        }
        replaced |= !is_live(chain_at(chains, row));
        if (!gx_te_process_chains_verify(chains, row)) return 0;
        ++tag;
    }
    return queue.finish();
}
