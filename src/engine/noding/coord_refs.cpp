// Listing references and matching them. Sorted by x and then y, those at one place are found in a narrow window.
#include "engine/noding/coord_refs.hpp"

#include <array>
#include <tuple>

#include "cogo/box_index.hpp"
#include "cogo/segment.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/noding/split_point.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_duplicates"};

using ref_span = std::span<gx_te_coord_ref>;

// The wider tolerance decides, so 0.1 against 0.3 is tested at 0.3, whichever way round. It is not
// transitive: a may meet b and b meet c while a and c stay apart, so groups are gathered round one
// reference.
bool same_place(const gx_te_coord_ref& a, const gx_te_coord_ref& b) {
    return same_fuzzy_point(*a.coord, *b.coord, std::max(a.tol, b.tol));
}

// The box is grown by the reference's own tolerance, so a point just outside the window still
// counts if it could match something on its edge.
bool reaches_window(const gx_te_coord_ref& ref, const mer* window) {
    if (!window) return true;
    mer box = mer_of(*ref.coord, *ref.coord);
    gx_te_geo_enlarge_mer(box, ref.tol);
    return mers_meet(box, *window);
}

// No two of the references are the same place when they differ by more than this in x or in y.
double matching_reach(ref_span refs) {
    double tol = fuzzy_floor;
    for (const gx_te_coord_ref& ref : refs) tol = std::max(tol, ref.tol);
    return tol + fuzzy_floor;
}

// Visits the references after row i that are at its place. They are sorted by x, then y, so within a run of equal x
// the search leaps over those too low or too high: a long north-south line costs no more than any other.
template <class Visit>
bool for_each_later_at_same_place(ref_span refs, size_t i, double reach, Visit visit) {
    const st_coord& origin = *refs[i].coord;
    auto next = refs.begin() + static_cast<std::ptrdiff_t>(i) + 1;
    // Sorting by x lets the first reference beyond reach end the search. Only later rows are
    // visited, so a pair comes up once.
    while (next != refs.end() && next->coord->x - origin.x <= reach) {
        const st_coord& point = *next->coord;
        if (std::fabs(point.y - origin.y) <= reach) {
            if (same_place(refs[i], *next) && !visit(*next)) return false;
            ++next;
            continue;
        }
        // With the origin at y 10 and a reach of 1, a point at y 2 resumes the search at y 9 of
        // the same x. One at y 40 is already too high, so infinity skips the rest of that x.
        const double resume_y = point.y < origin.y ? origin.y - reach : infinity;
        const auto passed_over = [&](const gx_te_coord_ref& ref) {
            return ref.coord->x == point.x && ref.coord->y < resume_y;
        };
        // The next row is tried before the binary search, which is then spent only on longer runs.
        // The search holds because, in sorted order, the rows passed over all come before the
        // others.
        if (++next != refs.end() && passed_over(*next)) next = std::partition_point(next, refs.end(), passed_over);
    }
    return true;
}

// ---- Listing

bool is_chosen(vertex_choice choice, size_t vertex, size_t last, bool closed) {
    if (choice == vertex_choice::all) return true;
    // For a closed path of five vertices, `ends` yields vertex 0 alone and `touches` yields 0 to
    // 3. Otherwise the closing vertex would count as touching the first.
    if (closed && vertex == last) return false;
    return choice != vertex_choice::ends || vertex == 0 || vertex == last;
}

// Lists the places that a chain visits more than once. The first reference at a place gathers the
// later ones and follows them into the list, so vertices 2, 7 and 9 at one place give three
// entries. A vertex that touches nothing adds none.
bool append_touches(const gx_te_chain& chain, ref_span vertices, bool closed, const double* tol, nlst*& refs) {
    const auto count = static_cast<int32_t>(count_of(chain.coords));
    sort_stably(vertices, gx_te_duplicates_coord_compare_index);
    const double reach = matching_reach(vertices);

    for (size_t i = 0; i < vertices.size(); ++i) {
        const gx_te_coord_ref& first = vertices[i];
        if (first.link != ref_unlinked) continue;
        const uint32_t listed_before = count_of(refs);
        const auto list_touch = [&](gx_te_coord_ref& other) {
            if (other.link != ref_unlinked) return true;
            if (!append(refs, other)) return false;
            // Any change from `ref_unlinked` marks the reference as listed, so it neither starts a
            // group of its own nor joins another.
            ++other.link;
            int32_t k;
            if (!gx_te_duplicates_spike_neighbour(first.vertex, other.vertex, count, closed, k)) return true;
            const gx_te_coord& tip = coords_of(chain)[k];
            const gx_te_coord_ref tip_ref{&tip, first.index, tol ? *tol : tip.tol, k, ref_unlinked};
            // Where vertices 3 and 5 coincide, the path runs out to 4 and straight back. The tip
            // touches no other vertex, so it is entered twice here to show up like a repeated
            // place.
            return append_all<gx_te_coord_ref>(refs, std::array{tip_ref, tip_ref});
        };
        if (!for_each_later_at_same_place(vertices, i, reach, list_touch)) return false;
        if (count_of(refs) > listed_before && !append(refs, first)) return false;
    }
    return true;
}

// ---- Matching two chains

bool is_paired(const gx_te_coord_ref& ref) { return ref.link != ref_unlinked; }

// Links references of different sides that share a place. The row number stored is overwritten by
// later matches, so only whether a link is set carries meaning. Repeats within one side do not
// pair with each other.
void pair_opposite_sides(ref_span refs) {
    sort_stably(refs, gx_te_duplicates_coord_compare);
    const double reach = matching_reach(refs);
    for (size_t i = 0; i < refs.size(); ++i) {
        for_each_later_at_same_place(refs, i, reach, [&](gx_te_coord_ref& other) {
            if (other.index != refs[i].index) other.link = refs[i].link = static_cast<int32_t>(i);
            return true;
        });
    }
}

// The box test cheaply rejects distant segments, with the vertices' tolerances as margin. The
// distance that decides is held to the work tolerance alone.
bool lies_on_segment(const st_coord& point, const gx_te_coord_ref& from, const gx_te_coord_ref& to) {
    return boxes_meet(box_of(point), widened(box_of(*from.coord, *to.coord), std::max(from.tol, to.tol))) &&
           foot_on_segment(*from.coord, *to.coord, point).distance <= default_work_tolerance;
}

// Searches outwards from `segment`, where the previous vertex was found, and moves it to the find.
bool find_segment_under(const st_coord& point, ref_span line, size_t& segment) {
    // A row below 0 wraps round and is refused like one beyond the end.
    const auto holds_point = [&](size_t row) {
        return row < line.size() - 1 && lies_on_segment(point, line[row], line[row + 1]);
    };
    // From segment 5, step 2 tries 7 and then 3. The steps suffice to reach every segment from any
    // start, and a line of one vertex has none to offer.
    for (size_t step = 0; step < line.size(); ++step) {
        for (const size_t row : {segment + step, segment - step}) {
            if (!holds_point(row)) continue;
            segment = row;
            return true;
        }
    }
    return false;
}

// `other` must still be complete and in path order, because neighbouring rows are taken as
// segments. The segment found is kept from one vertex to the next, so a side in path order needs
// only short searches.
bool extra_vertices_lie_on(ref_span side, ref_span other) {
    size_t segment = 0;
    return std::ranges::all_of(side, [&](const gx_te_coord_ref& ref) {
        return is_paired(ref) || find_segment_under(*ref.coord, other, segment);
    });
}

// Whether the two sequences visit the same places in the same order; either may dwell on a place.
bool run_in_step(ref_span a, ref_span b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    const auto meet = [&](size_t i, size_t j) { return i < a.size() && j < b.size() && same_place(a[i], b[j]); };
    if (!meet(0, 0)) return false;
    // a[i] and b[j] are at one place on every pass. For P, P, Q against P, Q, the first side
    // dwells on P, then both move to Q. Once one side is at its end, only the other can advance.
    for (size_t i = 0, j = 0; i + 1 < a.size() || j + 1 < b.size();) {
        if (meet(i + 1, j + 1)) {
            ++i;
            ++j;
        } else if (meet(i + 1, j)) {
            ++i;
        } else if (meet(i, j + 1)) {
            ++j;
        } else {
            return false;
        }
    }
    return true;
}

// Compacts the side in place and keeps its order. The rows behind the returned span hold leftovers
// and must not be read.
ref_span keep_paired(ref_span side) {
    const auto end = std::remove_if(side.begin(), side.end(), [](const auto& ref) { return !is_paired(ref); });
    return {side.begin(), end};
}

bool share_vertices_in_order(ref_span a, ref_span b) {
    const ref_span shared_a = keep_paired(a), shared_b = keep_paired(b);
    if (run_in_step(shared_a, shared_b)) return true;
    // The same line may have been drawn in the opposite direction, so one side is tried backwards
    // too.
    std::ranges::reverse(shared_b);
    return run_in_step(shared_a, shared_b);
}

}  // namespace

// Coordinates are compared exactly here and in the index order below. Equality within a tolerance
// is not transitive and would give the sort no consistent order.
bool gx_te_duplicates_coord_compare(const gx_te_coord_ref& a, const gx_te_coord_ref& b) {
    return std::tie(a.coord->x, a.coord->y, a.tol, a.index) < std::tie(b.coord->x, b.coord->y, b.tol, b.index);
}

bool gx_te_duplicates_coord_compare_index(const gx_te_coord_ref& a, const gx_te_coord_ref& b) {
    return std::tie(a.coord->x, a.coord->y, a.index, a.vertex) < std::tie(b.coord->x, b.coord->y, b.index, b.vertex);
}

bool gx_te_duplicates_coord_compare_link(const gx_te_coord_ref& a, const gx_te_coord_ref& b) {
    return std::tie(a.link, a.index) < std::tie(b.link, b.index);
}

// Brings each chain's references together and back into path order after a sort by place.
bool gx_te_duplicates_coord_compare_vertex(const gx_te_coord_ref& a, const gx_te_coord_ref& b) {
    return std::tie(a.index, a.vertex) < std::tie(b.index, b.vertex);
}

int gx_te_duplicates_path_clip(const gx_te_chain& chain, nlst*& refs, int32_t index, const double* tol,
                               const mer* window, vertex_choice choice, bool* all_in) {
    if (all_in) *all_in = false;
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (!is_live(chain) || vertices.empty()) return 1;
    // A node's only vertex closes nothing.
    const bool closed =
        vertices.size() > 1 && same_fuzzy_point(vertices.front(), vertices.back(), tol ? *tol : engine_tolerance);

    owned_list<gx_te_coord_ref> candidates;
    nlst*& listed = choice == vertex_choice::touches ? candidates.slot() : refs;
    const uint32_t listed_before = count_of(refs);
    // `ends` lists two references at most, so room is reserved only for the other choices.
    if (choice != vertex_choice::ends && !make_room(listed, sizeof(gx_te_coord_ref), vertices.size())) return 0;

    for (size_t k = 0; k < vertices.size(); ++k) {
        if (!is_chosen(choice, k, vertices.size() - 1, closed)) continue;
        const gx_te_coord_ref ref{&vertices[k], index, tol ? *tol : vertices[k].tol, static_cast<int32_t>(k),
                                  ref_unlinked};
        if (reaches_window(ref, window)) {
            if (!append(listed, ref)) return 0;
        } else if (all_in != nullptr) {
            // A caller who asks for `all_in` has its answer at the first vertex outside.
            // References already added to `refs` stay there, but touches have not been worked out
            // yet and add none.
            return 1;
        }
    }
    // For the other choices `candidates` is empty, and this adds nothing.
    if (!append_touches(chain, candidates.span(), closed, tol, refs)) return 0;
    if (all_in) *all_in = count_of(refs) - listed_before == vertices.size();
    return 1;
}

int gx_te_duplicates_intr_nodes_clip(const nlst* records, const nlst* chains, nlst*& refs, const mer* window,
                                     const double* tol) {
    const std::span<const gx_te_chain> rows = chains_of(chains);
    for (const gx_te_split_record& record : elements<gx_te_split_record>(records)) {
        const gx_te_chain* chain = record.chain;
        // The index is the chain's distance from the first row, which is defined only within one
        // array. `std::less` orders even unrelated pointers, so a stray one is caught before the
        // subtraction.
        if (std::less{}(chain, rows.data()) || !std::less{}(chain, rows.data() + rows.size())) {
            return report.engine_fault();
        }
        const gx_te_coord& point = record.point.vertex;
        // The reference points into the split record, so the records must stay in place for as
        // long as `refs` is used.
        const gx_te_coord_ref ref{&point, static_cast<int32_t>(chain - rows.data()), tol ? *tol : point.tol,
                                  ref_no_vertex, ref_unlinked};
        if (reaches_window(ref, window) && !append(refs, ref)) return 0;
    }
    return 1;
}

int gx_te_duplicates_coord_match_list(ref_span refs, int32_t& which, bool& same) {
    // With fewer than two references `which` and `same` are left as they were, so the caller must
    // set them beforehand.
    if (refs.size() < 2) return 1;
    pair_opposite_sides(refs);
    const gx_te_coord_ref& least_linked = *std::ranges::min_element(refs, gx_te_duplicates_coord_compare_link);
    // An unpaired reference has to sort before the paired ones for this to work. If both sides
    // have one, the lower index is named.
    which = is_paired(least_linked) ? ref_side_none : least_linked.index;

    sort_stably(refs, gx_te_duplicates_coord_compare_vertex);
    const auto b_start = std::ranges::find(refs, ref_side_b, &gx_te_coord_ref::index);
    const ref_span a(refs.begin(), b_start), b(b_start, refs.end());
    // The order matters: the first two tests need whole sides, while the last one compacts and
    // reverses them. The caller's list is not usable as a listing afterwards.
    same = extra_vertices_lie_on(a, b) && extra_vertices_lie_on(b, a) && share_vertices_in_order(a, b);
    return 1;
}

int gx_te_duplicates_coord_count_matches(ref_span refs) {
    sort_stably(refs, gx_te_duplicates_coord_compare);
    const double reach = matching_reach(refs);
    scratch_list<gx_te_coord_ref*> partners;
    for (size_t i = 0; i < refs.size(); ++i) {
        gx_te_coord_ref& first = refs[i];
        if (first.link != ref_unlinked) continue;
        int32_t matches = 0;
        partners.clear();
        const auto count_partner = [&](gx_te_coord_ref& other) {
            if (other.index == first.index) return true;
            // A match that involves a vertex 0 weighs double. If vertex 3 of one chain meets
            // vertex 2 of a second and vertex 0 of a third, the total is 1 + 2 = 3.
            matches += first.vertex == 0 || other.vertex == 0 ? 2 : 1;
            return partners.append(&other);
        };
        if (!for_each_later_at_same_place(refs, i, reach, count_partner)) return 0;
        // The total is known only after the search, so the partners are remembered and then raised
        // by the same amount. The pointers hold because nothing is sorted in between.
        first.link += matches;
        for (gx_te_coord_ref* partner : partners) partner->link += matches;
    }
    sort_stably(refs, gx_te_duplicates_coord_compare_vertex);
    return 1;
}

// Finds a vertex k next to both i and j, trying the one after i first. In a closed chain of five,
// i = 2 and j = 0 give k = 3, since vertex 4 repeats vertex 0. In an open one they give 1.
bool gx_te_duplicates_spike_neighbour(int32_t i, int32_t j, int32_t count, bool closed, int32_t& k) {
    const int32_t period = count - 1;  // of a closed chain, whose last vertex repeats the first
    const bool wraps = closed && period > 0;
    for (const int32_t step : {1, -1}) {
        // Adding the period keeps the remainder from going negative: before vertex 0 comes (0 - 1
        // + 4) % 4 = 3.
        k = wraps ? (i + step + period) % period : i + step;
        const int32_t apart = std::abs(k - j);
        if (i != j && k >= 0 && k < count && (apart == 1 || (wraps && period - apart == 1))) return true;
    }
    k = ref_no_vertex;
    return false;
}
