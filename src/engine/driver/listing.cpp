// The debug listings. Their wording, misspellings included, is kept for whoever compares or parses them.
#include "engine/driver/listing.hpp"

#include <cstdio>

#include "engine/core/links.hpp"
#include "engine/formation/ring_walk.hpp"
#include "runtime/report.hpp"

namespace {

using std::printf;

// Prints chains and rings as text on standard output. The listing of one chain is the base of the
// others: one caller follows the links from the universe row and lists each chain it gets, another
// prints a ring's own fields and then walks the ring's chains in the short form. The `full` flag
// passes down unchanged to the vertex list, and a null chain or ring ends in a report instead of a
// listing.
constexpr reporter report{"gx_te_util"};

// By the value of the type and of the status.
constexpr const char* type_names[] = {"REGION ", "ISLAND ", "PATH ",  "LINE ",
                                      "ARC ",    "CIRCLE ", "CURVE ", "NODE REGULAR"};
// An entry's position is its meaning, so inserting one in the middle would rename all those after
// it. The trailing spaces are part of the printed text.
constexpr const char* status_names[] = {"OK ", "FREE ", "DELETED ", "INVALID ", "SENTINAL ", "REGION "};

// The cast to unsigned lets one comparison cover both ends: a negative value becomes a huge one
// and falls to the unknown name. With eight type names, 7 gives "NODE REGULAR" and 8 the unknown
// name.
template <class Code>
const char* name_of(Code code, std::span<const char* const> names) {
    const auto place = static_cast<uint32_t>(code);
    return place < names.size() ? names[place] : "UNKNOWN/ERROR ";
}

void list_type(const gx_te_chain& chain) {
    // `dyn` is read only for nodes, and the pointer then serves as the flag for a dynamic node. A
    // node without one takes its name from the table.
    const st_point_dynamic* dynamic = is_node(chain) ? chain.dyn : nullptr;
    printf("  <> type: %s...\n", dynamic ? "NODE DYMANIC" : name_of(chain.type, type_names));
    // Tested before `is_curved`, so a chain of type curve lists its tangents and never a radius.
    if (chain.type == chain_type::curve) {
        printf("  <> tangent start: %f  ...\n", chain.tan_start);
        printf("  <> tangent   end: %f  ...\n", chain.tan_end);
        printf("  <> tangent  type: %u ...\n", chain.tan_type);
    } else if (is_curved(chain)) {
        printf("  <> radius: %f ...\n", chain.radius);
    } else if (dynamic) {
        printf("  <> node dynamic: %f - %f - pnt:%f - %f - %f ...\n", dynamic->xscale, dynamic->yscale,
               dynamic->orientation.x, dynamic->orientation.y, dynamic->orientation.z);
    }
}

void list_vertices(const gx_te_chain& chain, bool full) {
    printf("  <> Coords List \n");
    const uint32_t count = count_of(chain.coords);
    for (uint32_t i = 0; i < count; ++i) {
        // The short form keeps just the two ends: of five vertices it prints id#0 and id#4, and a
        // single vertex prints once. With no vertices the loop never starts, so `count - 1` cannot
        // wrap.
        if (!full && i != 0 && i != count - 1) continue;
        const gx_te_coord& v = coords_of(chain)[i];
        // Ten decimals for x, y and the tolerance show differences that the six of a plain %f
        // would hide, such as 0.0000001.
        printf("  ---->id#%u: %.10f -- %.10f -- %f -- tol:%.10f ...\n", i, v.x, v.y, v.z, v.tol);
    }
}

// The padding lands inside the bracket after the word, so the same parent reads [3:1/2] on the
// left and [3:1/2 ] on the right.
void list_parents(const char* side, const nlst* parents, const char* padding) {
    printf("  <> %s Parents:", side);
    for (const gx_te_parent& parent : parents_in(parents)) {
        printf(" [%d:%d/%u%s] ", parent.id, parent.subid, parent.word, padding);
    }
    printf(" \n");
}

const char* inside_or_outside(bool inside) { return inside ? "INSIDE" : "OUTSIDE"; }

}  // namespace

int gx_te_debug_list_chain(const gx_te_chain* chain, bool full) {
    if (!chain) return report.engine_fault();
    constexpr const char* rule = " --------------------------------------\n";
    printf("%s      CHAIN: id: %d - pid:%d ...\n%s", rule, chain->id, chain->pid, rule);
    printf("  <> link fore/back/free: %d - %d - %d ...\n", chain->fore, chain->back, chain->free);
    list_type(*chain);
    printf("  <> status: %s...\n", name_of(chain->status, status_names));
    if (is_live(*chain) && chain->adjuster == 1) printf("  <> adjuster: GX_TRUE ...\n");
    // The key is the type as a number, which still identifies a chain whose type has no name in
    // the table.
    printf("  <> key/lookup/lookup_max: %d / %d / %d ...\n", static_cast<int>(chain->type), chain->lookup,
           chain->lookup_max);
    const mer& box = chain->mer;
    printf("  <> mer:%.10f - %.10f - %.10f - %.10f ...\n", box.xmin, box.ymin, box.xmax, box.ymax);
    // The right count comes before the left here, while the parent lists further down start with
    // the left.
    printf("  <> #coords/nrpar/nlpar: %u / %u / %u  ...\n", count_of(chain->coords), count_of(chain->right),
           count_of(chain->left));
    printf("  <> #polyl/polyr/el/lr: %d / %d / %d / %d ...\n", chain->polyl, chain->polyr, chain->el, chain->lr);
    list_vertices(*chain, full);
    if (full) {
        list_parents("Left", chain->left, "");
        list_parents("Right", chain->right, " ");
    }
    return 1;
}

int gx_te_debug_list_chain_order(nlst* chains, bool full) {
    printf(" !!!!!!!!!!!!!!!!!!!!LIST LINKED CHAINS !!!!!!!!!!!!!!!!!!!!!\n");
    int32_t row = universe_row;
    gx_te_chain* chain = nullptr;
    bool linked;
    // The walk starts with a null chain and stops in two ways: a false answer is a failure, while
    // a true one with a null chain is the normal end. `linked` keeps them apart after the loop.
    while ((linked = gx_te_link_get_next_chain(chains, row, chain)) && chain) {
        gx_te_debug_list_chain(chain, full);
        // A mismatch is only noted, and the walk goes on.
        if (chain->id != row) printf(" <<<<<<<  ID UNMATCHED chain_id:%d -- chain_pos:%d >>>>>>>>\n", chain->id, row);
    }
    // A broken walk still gets its closing banner, and the caller gets 0.
    if (!linked) report.engine_fault();
    printf(" !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    return linked;
}

int gx_te_debug_list_poly(const gx_te_poly* ring) {
    if (!ring) return report.engine_fault();
    constexpr const char* rule = " =============================================\n";
    printf("%s      POLYGON: id: %d ...\n", rule, ring->id);
    printf("  <> start_chain/island_list/inside: %d - %d  - %d ...\n", ring->start_chain, ring->island_list,
           ring->inside);
    printf("  <> count/yxmax/area: %d - %f - %.12f  ...\n", ring->count, ring->yxmax, ring->area);
    printf("  <> lookup_min/lookup_max: %d - %d  ...\n", ring->lookup_min, ring->lookup_max);
    printf("  <> n_parents/hole_list: %d - %d ...\n", ring->n_parents, ring->hole_list);
    printf("  <> Spike/inside_target/cutter: %s - %s - %s ...\n", ring->Spike ? "Yes" : "No",
           inside_or_outside(ring->inside_target), inside_or_outside(ring->cutter));
    const mer& box = ring->mer;
    printf("  <> mer: st_llb_point:%f - %f - %f - %f ...\n", box.xmin, box.ymin, box.xmax, box.ymax);
    printf("  <> status: %s ...\n", is_closed(*ring) ? "OK/CLOSED" : "UNCLOSED");
    printf("  <> discard: %s ...\n%s", ring->discard ? "YES" : "NO", rule);
    return 1;
}

int gx_te_debug_list_poly_chain(const gx_te_poly* ring, nlst* chains) {
    if (!ring || !chains) return report.engine_fault();
    // A discarded ring shows its own fields alone; its chains are not looked up.
    if (ring->discard) return gx_te_debug_list_poly(ring);
    gx_te_walk_item start{};
    // Found before anything is printed, so a ring without a usable start answers 0 and leaves no
    // half listing.
    if (!ring_start(*ring, chains, start)) return 0;

    gx_te_debug_list_poly(ring);
    constexpr const char* rule = " ---------------------------------------------\n";
    printf("%s      Chains List: id: %d ...\n%s", rule, ring->count, rule);
    return walk_from(start, chains,
                     [](const gx_te_walk_item& step) { return gx_te_debug_list_chain(step.chain, false); });
}
