// What must hold of any noded list: chains meet only at their ends, no two coincide, and each input keeps its length
// and its side.
#include <random>

#include "cogo/arc.hpp"
#include "cogo/segment.hpp"
#include "engine/noding/chain_views.hpp"
#include "noded.hpp"
#include "support/allocation.hpp"

namespace {

// The length of an input, and the area that it sweeps about the origin, counted against it where it lies on the left.
struct input_measure {
    // Both members start at zero because measures_by_input adds to entries that the map creates on
    // first use.
    double length = 0, area = 0;
};

// The sign follows the direction of travel: a chain that passes the origin clockwise adds area, so
// a ring with its inside on the right counts as positive.
input_measure measure_of(gx_te_chain& chain, const st_coord& origin) {
    // A circle has only its centre as a vertex, so its area is given outright, with the sign of a
    // clockwise ring. As it is closed, the origin makes no difference.
    if (chain.type == chain_type::circle) return {two_pi * chain.radius, pi * square(chain.radius)};
    input_measure sum;
    // The operands of the cross product are swapped to make clockwise positive: from (0, 1) to (1,
    // 0) about (0, 0) gives 1/2.
    const auto add_chord = [&](const st_coord& p, const st_coord& q) { sum.area += cross(q - origin, p - origin) / 2; };
    if (chain.type == chain_type::arc) {
        const arc_points arc = *gx_te_form_arc3(chain, false);
        const double radius = fitted_circle(arc)->radius;
        const gx_te_cogo_arc angles = *fitted_arc(arc);
        EXPECT_EQ(gx_te_cogo_arc_length(&angles, &sum.length, nullptr), GX_TE_COGO_OK);
        // The bulge is the area between the arc and its chord. A half circle of radius 1 has an
        // angle of pi and a bulge of pi / 2, and the formula also holds for arcs of more than half
        // a turn.
        const double angle = sum.length / radius, bulge = square(radius) * (angle - std::sin(angle)) / 2;
        // An arc that turns right bulges to the left of its chord and so adds area, as clockwise
        // chords do. The chord itself is added next, so that arc and chord together give the swept
        // area.
        sum.area = turn_at(arc[0], arc[1], arc[2]) < 0 ? bulge : -bulge;
        add_chord(arc[0], arc[2]);
        return sum;
    }
    owned_list<st_coord> points;
    // Lines, paths and splines are all measured as chords between the points given here. With
    // fewer than two points the loop does not run and both sums stay zero.
    EXPECT_TRUE(gx_te_geo_get_coords(chain, points, true));
    for (size_t k = 1; k < points.size(); ++k) {
        sum.length += distance_2d(points[k - 1], points[k]);
        add_chord(points[k - 1], points[k]);
    }
    return sum;
}

// Sums what all live chains hold for each parent id, so the result does not depend on how many
// pieces an input was cut into or which chain carries it.
std::map<int32_t, input_measure> measures_by_input(nlst* chains, const st_coord& origin) {
    std::map<int32_t, input_measure> inputs;
    for (gx_te_chain& chain : chains_of(chains)) {
        // A chain that was replaced stays in the list next to its pieces, and counting both would
        // double the length.
        if (!is_live(chain)) continue;
        const input_measure own = measure_of(chain, origin);
        // When a chain merges into one that runs the other way, its parents change sides. Its area
        // then changes sign twice, once for the direction and once for the side, and the sum is
        // kept.
        for (const auto& [side, sign] : {std::pair{chain.right, 1}, {chain.left, -1}}) {
            for (const gx_te_parent& each : parents_in(side)) {
                // The upper bits of the word say how often the parent lies on this side. A count
                // of zero stands for one, so that a plain parent is not lost from the sums.
                const double times = std::max(each.word >> GX_TE_PARENT_COUNT_SHIFT, 1u);
                inputs[each.id].length += times * own.length;
                inputs[each.id].area += times * sign * own.area;
            }
        }
    }
    return inputs;
}

// Open chains sweep an area that depends on the origin, so both measurements must use the same
// one. It should also lie near the data: products of coordinates such as 500000 and 4000000 reach
// 2e12, where doubles are about 2.4e-4 apart, far more than a slack of 1e-5.
void node_and_expect_inputs_kept(nlst* chains, const st_coord& origin, double slack) {
    const auto before = measures_by_input(chains, origin);
    ASSERT_TRUE(node(chains));
    // This map is not const because the loop reads it with operator[]: an input that vanished then
    // reads as zero and fails the comparison instead of throwing.
    auto after = measures_by_input(chains, origin);
    for (const auto& [id, measure] : before) {
        EXPECT_NEAR(after[id].length, measure.length, slack) << "input " << id;
        EXPECT_NEAR(after[id].area, measure.area, slack) << "input " << id;
    }
}

// Exact ends, or ends that formation will take for one node.
bool is_end_of(const gx_te_chain& chain, const st_coord& p) {
    return is_at_either_end(p, coords_of(chain).front(), coords_of(chain).back(), engine_tolerance);
}

// Whether the segments of two straight chains cross, or a vertex or a segment's middle of `a` lies on `b`, anywhere
// but at an end of both.
bool meets_between_ends(const gx_te_chain& a, const gx_te_chain& b) {
    // A probe nearer to a segment than this counts as lying on it, which leaves room for the
    // rounding of computed crossings.
    constexpr double on_line = 5e-9;
    const auto of_a = coords_of(a), of_b = coords_of(b);
    // The product is zero when either point lies on the line, so a mere touch is not a crossing
    // here and is left to the probes.
    const auto strictly_apart = [](const st_coord& from, const st_coord& to, const st_coord& p, const st_coord& q) {
        return cross(to - from, p - from) * cross(to - from, q - from) < 0;
    };
    for (size_t i = 1; i < of_a.size(); ++i) {
        for (size_t j = 1; j < of_b.size(); ++j) {
            const st_coord &p = of_a[i - 1], &q = of_a[i], &r = of_b[j - 1], &s = of_b[j];
            // The middle is probed for the sake of coinciding segments. With two copies of (0, 0)
            // to (2, 0), both ends are excused as ends of both chains, and only (1, 0) gives the
            // overlap away.
            for (const st_coord& probe : {p, q, p + 0.5 * (q - p)}) {
                // Being an end of one chain is not enough: an end of `a` in the middle of `b` is a
                // place where `b` should have been cut.
                if (foot_on_segment(r, s, probe).distance < on_line && !(is_end_of(a, probe) && is_end_of(b, probe))) {
                    return true;
                }
            }
            // Two segments that share an end and are not parallel have no other point in common,
            // but rounding near that end can give the signs of a crossing, so such pairs skip the
            // test.
            const bool joined = is_at_either_end(p, r, s, on_line) || is_at_either_end(q, r, s, on_line);
            if (!joined && strictly_apart(p, q, r, s) && strictly_apart(r, s, p, q)) return true;
        }
    }
    return false;
}

// Every pair is tried in both orders, since meets_between_ends probes the points of its first
// chain only and would miss a vertex of the second that lies on the first.
void expect_meeting_only_at_ends(const nlst* chains) {
    const auto live = live_chains(chains);
    for (const gx_te_chain* a : live) {
        for (const gx_te_chain* b : live) {
            if (a == b || !mers_meet(a->mer, b->mer)) continue;
            ASSERT_FALSE(meets_between_ends(*a, *b)) << coords_text(*a) << " and " << coords_text(*b);
        }
    }
}

// The origin is added to all points of a family and is also the point about which areas are
// measured. On the grid the coordinates are whole numbers from 0 to 6, which makes shared
// vertices, overlaps and vertices on lines frequent.
struct family {
    const char* name;
    st_coord origin;
    bool on_grid;
};

// Lines, triangles and paths that advance along one axis, so that none crosses itself.
owned_chain_list random_chains(const family& kind, unsigned seed, int count) {
    // The raw output of this generator is fixed by the standard, unlike that of the library's
    // distributions, so a failing seed gives the same chains everywhere.
    std::mt19937 random(seed);
    const auto value = [&] { return kind.on_grid ? double(random() % 7) : double(random()) / 0x1p32 * 100; };
    std::vector<gx_te_chain> chains;
    // A round may yield no chain, so the loop counts the chains made and not the rounds.
    while (std::ssize(chains) < count) {
        // The map sorts the vertices along the axis and keeps one for each position, so the path
        // strictly advances. If a position is drawn twice, the later height wins and the path has
        // a vertex less.
        std::map<double, double> heights;
        for (size_t k = 2 + random() % 4; k > 0; --k) heights[value()] = value();
        const bool upright = random() % 2;
        std::vector<test_point> points;
        for (const auto& [along, across] : heights) {
            points.push_back({kind.origin.x + (upright ? across : along), kind.origin.y + (upright ? along : across)});
        }
        if (random() % 2) std::reverse(points.begin(), points.end());
        const auto at = [&](size_t k) { return st_coord{points[k].x, points[k].y, 0}; };
        // Three points are closed to a triangle only if they make a turn; closing points in a line
        // would give a path that folds back over itself.
        if (points.size() == 3 && turn_at(at(0), at(1), at(2)) != 0) points.push_back(points.front());
        // If all draws fell on one position a single point is left and is skipped. Ids are taken
        // from the size of the list, so they run from 1 without gaps.
        if (points.size() > 1) chains.push_back(polyline(points, int32_t(chains.size()) + 1));
    }
    return linked_list_of(chains);
}

// The far families test rounding: near 4000000 doubles are about 4.7e-10 apart, against 1.4e-14
// just below 100.
constexpr family families[] = {
    {"plain", {0, 0}, false},
    {"grid", {0, 0}, true},
    {"map", {500000, 4000000}, false},
    {"map grid", {500000, 4000000}, true},
};

TEST(Noding, RandomPolylinesMeetOnlyAtEndsAndKeepLengthAndSide) {
    for (const family& kind : families) {
        // An ASSERT in a helper leaves only that helper, so the loop itself has to look for
        // failures; after one, the remaining seeds and families are skipped. Seeds 49, 149 and 249
        // make 60 chains, the others 2 to 13.
        for (unsigned seed = 0; seed < 300 && !HasFailure(); ++seed) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << seed);
            // Some lists are long enough for the sweep to build its index.
            const owned_chain_list chains = random_chains(kind, seed, seed % 100 == 49 ? 60 : 2 + int(seed % 12));
            node_and_expect_inputs_kept(chains.get(), kind.origin, 1e-5);
            expect_meeting_only_at_ends(chains.get());
        }
    }
}

TEST(Noding, LongPathsAreCutAtEveryCrossing) {
    // A zigzag of 2000 segments against 500 uprights that cross it once each, and a level line through all of them.
    std::vector<test_point> zigzag;
    for (int k = 0; k <= 2000; ++k) zigzag.push_back({double(k), k % 2 ? 1.0 : -1.0});
    std::vector<gx_te_chain> input{polyline(zigzag, 1), polyline({{-1, 0.25}, {1000, 0.25}, {2001, 0.25}}, 2)};
    // The upright at 4k + 0.25 meets the zigzag at y = -0.5 and the level line at 0.25, while the
    // zigzag meets the level line at 0.625 of a segment. No three chains share a point, so each
    // crossing cuts exactly two of them.
    for (int k = 0; k < 500; ++k) input.push_back(polyline({{4 * k + 0.25, -2}, {4 * k + 0.25, 2}}, 3));
    const owned_chain_list chains = linked_list_of(input);
    node_and_expect_inputs_kept(chains.get(), {}, 1e-5);
    // The zigzag and the level line are each cut 2000 times by one another and 500 times by
    // uprights, which makes 2501 pieces each. Every upright is cut twice into three, so the total
    // is 5002 + 1500 = 6502.
    EXPECT_EQ(live_chains(chains.get()).size(), 2 * (2000 + 500 + 1) + 3 * 500u);
}

TEST(Noding, ThousandsOfCrossingsOfJustTwoPathsAreNoTangle) {
    std::vector<test_point> zigzag, mirrored;
    for (int k = 0; k <= 2000; ++k) {
        zigzag.push_back({double(k), k % 2 ? 1.0 : -1.0});
        mirrored.push_back({double(k), k % 2 ? -1.0 : 1.0});
    }
    const owned_chain_list chains = linked_list_of({polyline(zigzag, 1), polyline(mirrored, 2)});
    node_and_expect_inputs_kept(chains.get(), {}, 1e-5);
    // The paths cross in the middle of each of their 2000 segments and share no vertex, so each
    // falls into 2001 pieces.
    EXPECT_EQ(live_chains(chains.get()).size(), 2 * 2001u);
}

TEST(Noding, ALongPathAheadIsCutByEveryLineThatStartsLeftOfIt) {
    std::vector<test_point> zigzag;
    for (int k = 0; k <= 4000; ++k) zigzag.push_back({k % 2 ? 1.0 : -1.0, double(k)});
    std::vector<gx_te_chain> input{polyline(zigzag, 1)};
    // The lines start at x = -2 and the path's box at -1, so the lines come first in the sweep and
    // cut the path while it is still ahead. The last one, at y = 3990.25, is still within the
    // path's height.
    for (int k = 0; k < 400; ++k) input.push_back(polyline({{-2, 10 * k + 0.25}, {2, 10 * k + 0.25}}, 2));
    const owned_chain_list chains = linked_list_of(input);
    node_and_expect_inputs_kept(chains.get(), {}, 1e-5);
    EXPECT_EQ(live_chains(chains.get()).size(), 401 + 2 * 400u);
}

TEST(Noding, EveryBorderOfALargeCoverageIsLeftOnce) {
    constexpr int side = 50;
    std::vector<gx_te_chain> parcels;
    for (int k = 0; k < side * side; ++k) {
        // The column is the remainder and the row the whole quotient: parcel 53 lies at x = 3, y =
        // 1. Each ring runs clockwise with its parent on the inside, so neighbours run along their
        // common border in opposite directions.
        const double x = k % side, y = k / side;
        parcels.push_back(polyline({{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}, {x, y}}, k + 1));
    }
    const owned_chain_list chains = linked_list_of(parcels);
    ASSERT_TRUE(cut_shared_runs(chains.get()));
    // A merged border has one parcel on the right and the neighbour on the left, whereas a border
    // still in two copies has nothing on the left.
    const auto shared = std::ranges::count_if(live_chains(chains.get()),
                                              [](const gx_te_chain* chain) { return count_of(chain->left) == 1; });
    // Runs along the rim are left to the intersection pass, so only the borders between inner parcels are certain.
    EXPECT_GE(shared, 2 * (side - 2) * (side - 1));
    node_and_expect_inputs_kept(chains.get(), {}, 1e-9);
}

gx_te_chain circle(test_point centre, double radius, int32_t id) {
    // The one vertex is the centre, so the radius has to be set before cleaning for the chain to
    // be a whole circle by then.
    gx_te_chain chain = chain_of(chain_type::circle, {centre}, {parent(id)});
    chain.radius = radius;
    return cleaned(chain);
}

gx_te_chain arc(const std::vector<test_point>& points, int32_t id) {
    gx_te_chain chain = chain_of(chain_type::arc, points, {parent(id)});
    // The radius follows from the three points; for (-1, 0), (0, 1), (1, 0) it is 1.
    chain.radius = gx_te_form_arc(chain, false)->circle.radius;
    return cleaned(chain);
}

// An arch from (-2, 0) over (0, height) to (2, 0).
gx_te_chain spline(double height, int32_t id, double lift = 0) {
    gx_te_chain chain = chain_of(chain_type::curve, {{-2, lift}, {0, lift + height}, {2, lift}}, {parent(id)});
    // The end directions are angles in radians and mirror each other: height 1 gives about 0.785
    // at the start and -0.785 at the end. A negative height flips both, and the arch hangs down.
    const auto slope = static_cast<float>(std::atan(height));
    set_tangents(chain, {slope, -slope, VXGEO_TANGENT_BOTH});
    return cleaned(chain);
}

gx_te_chain point(test_point p) { return cleaned(chain_of(chain_type::node, {p})); }

TEST(Noding, PairsWithArcsCirclesAndSplines) {
    const double root_half = std::sqrt(0.5);
    const std::vector<test_point> upper{{-1, 0}, {0, 1}, {1, 0}}, level{{-3, 0.5}, {3, 0.5}},
        roof{{-3, 0.4}, {0.1, 0.6}, {3, 0.4}};
    // The expected pieces are those of both chains after merging. A line through the circle gives
    // 3 pieces and 2 arcs. A circle touched at one point still becomes two arcs, hence 4 for the
    // touching line. The square gives 9: four arcs, and five pieces because its start corner stays
    // an end. An arc on the circle gives 2, as the shared half is kept once. The fillet's arc
    // leaves the path's sides as a tangent at (1, 4) and (4, 4).
    const struct {
        const char* name;
        gx_te_chain a, b;
        size_t pieces;
    } cases[] = {
        {"line through circle", polyline(level), circle({0, 0}, 1, 2), 5},
        {"line touching circle", polyline({{-3, 1}, {3, 1}}), circle({0, 0}, 1, 2), 4},
        {"line through arc", polyline(level), arc(upper, 2), 6},
        {"line ending on arc", polyline({{0.6, 0.8}, {3, 3}}), arc(upper, 2), 3},
        {"chord of arc", polyline({{-1, 0}, {1, 0}}), arc(upper, 2), 2},
        {"fillet", polyline({{0, 1}, {1, 4}, {4, 4}, {5, 1}}), arc({{4, 4}, {2.5, 3.5 + std::sqrt(2.5)}, {1, 4}}, 2),
         4},
        {"slanted tangent", polyline({{1, 2}, {5, 5}}), circle({2, 4}, 1, 2), 4},
        {"path through circle", polyline(roof), circle({0, 0}, 1, 2), 5},
        {"path through arc", polyline(roof), arc(upper, 2), 6},
        {"square round circle", polyline({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}}), circle({0, 0}, 1, 2), 9},
        {"crossing circles", circle({0, 0}, 1, 1), circle({1, 0}, 1, 2), 4},
        {"touching circles", circle({0, 0}, 1, 1), circle({2, 0}, 1, 2), 4},
        {"concentric circles", circle({0, 0}, 1, 1), circle({0, 0}, 2, 2), 2},
        {"equal circles", circle({0, 0}, 1, 1), circle({0, 0}, 1, 2), 1},
        {"circle through arc", circle({0, 1}, 1, 1), arc(upper, 2), 5},
        {"arc on circle", circle({0, 0}, 1, 1), arc(upper, 2), 2},
        {"reversed arc on circle", circle({0, 0}, 1, 1), arc({{1, 0}, {0, 1}, {-1, 0}}, 2), 2},
        {"crossing arcs", arc(upper, 1), arc({{0, 0}, {1, 1}, {2, 0}}, 2), 4},
        {"quarter on half", arc(upper, 1), arc({{1, 0}, {root_half, root_half}, {0, 1}}, 2), 2},
        {"overlapping halves", arc(upper, 1), arc({{0, 1}, {1, 0}, {0, -1}}, 2), 3},
        {"point on circle", point({0.6, 0.8}), circle({0, 0}, 1, 2), 3},
        {"point on arc", point({0.6, 0.8}), arc(upper, 2), 3},
        {"line through spline", polyline(level), spline(1, 2), 6},
        {"path through spline", polyline(roof), spline(1, 2), 6},
        {"circle through spline", circle({0, 1}, 0.5, 1), spline(1, 2), 5},
        {"arc through spline", arc({{-1.2, 0}, {0, 1.2}, {1.2, 0}}, 1), spline(1, 2), 6},
        {"crossing splines", spline(1, 1), spline(-1, 2, 1.2), 6},
        {"mirrored splines", spline(1, 1), spline(-1, 2), 2},
        {"equal splines", spline(1, 1), spline(1, 2), 1},
        {"point on spline", point({0, 1}), spline(1, 2), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const owned_chain_list chains = linked_list_of({c.a, c.b});
        // The pieces of a spline are splines through its points, which only come close to its shape.
        node_and_expect_inputs_kept(chains.get(), {}, c.b.type == chain_type::curve ? 0.3 : 1e-7);
        EXPECT_EQ(live_chains(chains.get()).size(), c.pieces);
        // Nothing is left to cut or merge.
        ASSERT_TRUE(node(chains.get()));
        EXPECT_EQ(live_chains(chains.get()).size(), c.pieces);
    }
}

TEST(Noding, FailsCleanlyWithoutMemory) {
    std::vector<test_point> zigzag;
    for (int k = 0; k <= 80; ++k) zigzag.push_back({k / 10.0 - 4, k % 2 ? 0.55 : 0.5});
    // The last two paths share the segment from (3, 2) to (3, -1), so the pass for shared runs has
    // work to do, and the zigzag runs through both the circle and the spline.
    const owned_chain_list input =
        linked_list_of({polyline(zigzag), circle({0, 0}, 0.8, 2), spline(1, 3), polyline({{0, 2}, {3, 2}, {3, -1}}, 4),
                        polyline({{0, 3}, {3, 2}, {3, -1}}, 5)});
    // Kept across the runs of the body; zero means that no run has finished yet.
    size_t pieces = 0;
    for_each_failing_allocation([&] {
        // Each run starts from a fresh copy, because noding changes the list and a failed run may
        // leave it half done.
        owned_chain_list chains;
        // Failure is accepted only when an allocation did fail; a run that gets through in spite
        // of one must end with as many pieces as the others.
        if (!gx_te_merge_chain_lists(chains.slot(), input.get()) || !node(chains.get())) {
            EXPECT_TRUE(allocation_has_failed());
            return;
        }
        const auto live = static_cast<size_t>(std::ranges::count_if(chains, is_live));
        if (pieces != 0) {
            EXPECT_EQ(live, pieces);
        }
        pieces = live;
    });
    // More than the five inputs shows that at least one run finished and that it did cut chains.
    EXPECT_GT(pieces, 5u);
}

}  // namespace
