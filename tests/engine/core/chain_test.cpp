/*
 * Builds small chains by hand, runs the chain geometry, copying and linking routines on them and
 * compares the outcome with literal coordinates, flags and sizes. The shape tests mostly change a
 * chain in place and then read back its type, coordinates and parent records. The list tests work
 * on rows joined by fore and back links, where row `universe_row` holds a sentinel that the chains
 * are threaded around. Random input comes from generators with fixed seeds, so a failure repeats
 * on the next run.
 */
#include <numbers>
#include <random>

#include "cogo/tolerance.hpp"
#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "support/output.hpp"

namespace {

// The third argument is the tolerance for the two ends and the fourth the one for inner vertices.
// In the second case the last point lies 1e-11 from the first, which counts as closed, so the ends
// fall back to 0.1. The middle point of an arc gets 0.
TEST(ChainShape, EndsGetTheEndToleranceUnlessThePathCloses) {
    const struct {
        chain_type type;
        std::vector<st_coord> points;
        std::vector<double> tolerances;
    } cases[] = {
        {chain_type::path, {xy(0, 0), xy(4, 0), xy(4, 4)}, {0.2, 0.1, 0.2}},
        {chain_type::path, {xy(0, 0), xy(4, 0), xy(4, 4), xy(1e-11, 0)}, {0.1, 0.1, 0.1, 0.1}},
        {chain_type::arc, {xy(0, 0), xy(4, 4), xy(8, 0)}, {0.2, 0, 0.2}},
    };
    for (const auto& c : cases) {
        owned_chain chain(c.type);
        ASSERT_TRUE(gx_te_geo_form_location(chain, c.points, 0.2, 0.1));
        EXPECT_TRUE(std::ranges::equal(coords_of(chain), c.tolerances, {}, &gx_te_coord::tol));
        // The first point of each case has x = 0, the smallest x of the chain, so the box must
        // start exactly one front tolerance to its left: -0.2 or -0.1.
        EXPECT_EQ(chain.mer.xmin, -c.tolerances.front());
    }
}

// With a distance of 0.5, (0.1, 0) goes because it is 0.1 from the start, but near the far end it
// is (4, 3.9) that goes and (4, 4) that stays. The bend filter of 0.5 also removes (2, 0.1), only
// 0.1 off the straight line, and spares the corner at (4, 0). Even a distance of 99 leaves both
// ends.
TEST(ChainShape, FiltersKeepTheEnds) {
    const struct {
        double dist, bend;
        const char* left;
    } cases[] = {
        {0.5, 0, "0 0, 2 0.1, 4 0, 4 4"},
        {0, 0.5, "0 0, 4 0, 4 4"},
        {99, 0, "0 0, 4 4"},
    };
    for (const auto& c : cases) {
        test_chain chain = chain_of(chain_type::path, {{0, 0}, {0.1, 0}, {2, 0.1}, {4, 0}, {4, 3.9}, {4, 4}});
        ASSERT_TRUE(gx_te_geo_filter_chain(chain, c.dist, c.bend, engine_tolerance));
        EXPECT_EQ(coords_text(chain), c.left);
    }
}

// Three points on the line y = x define no circle, so the middle one is dropped and the chain
// changes type. The span itself is shortened, which is why it is a named variable and is read
// again after the call.
TEST(ChainShape, AFlatArcBecomesALine) {
    st_coord points[] = {xy(0, 0), xy(1, 1), xy(2, 2)};
    std::span<st_coord> span = points;
    owned_chain chain(chain_type::arc);
    ASSERT_TRUE(gx_te_geo_filter_seg(chain, span, 0, 0));
    EXPECT_EQ(chain.type, chain_type::line);
    EXPECT_EQ(coords_text(span), "0 0, 2 2");
}

// A spike is a path that runs back over its own vertices in reverse order. (0,0), (1,0), (1,1),
// (1,0), (0,0) folds to its first three points, while (0,0), (1,0), (2,0), (0,0) is just as flat
// but skips (1,0) on the way back, so it is left alone. Near the end of the first case (1, 0) is
// dropped in favour of the last point, 1e-11 away.
TEST(ChainShape, ThePathCheckDropsRepeatsAndFoldsSpikes) {
    const struct {
        std::vector<test_point> points;
        const char* left;
        bool spike;
    } cases[] = {
        {{{0, 0}, {0, 0}, {1, 0}, {1, 1e-11}}, "0 0, 1 1e-11", false},
        {{{0, 0}, {1, 0}, {0, 0}}, "0 0, 1 0", true},
        {{{0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 0}}, "0 0, 1 0, 1 1", true},
        {{{0, 0}, {1, 0}, {2, 0}, {0, 0}}, "0 0, 1 0, 2 0, 0 0", false},
    };
    for (const auto& c : cases) {
        test_chain chain = chain_of(chain_type::path, c.points, {parent(1, GX_TE_PARENT_SURFACE)});
        ASSERT_TRUE(gx_te_geo_chain_path_check(chain, true, engine_tolerance));
        EXPECT_EQ(coords_text(chain), c.left);
        // A path cut down to two coordinates has to become a line; with three or more it stays a
        // path.
        EXPECT_EQ(chain.type == chain_type::line, count_of(chain.coords) == 2);
        EXPECT_EQ(gx_te_parents_count_flagged(chain.left, GX_TE_PARENT_SPIKE), c.spike);
        // The parent was put on the right side only. Folding takes away its surface flag there and
        // leaves a spike flag on the left, so exactly one of the two counts is 1 in each case.
        EXPECT_EQ(gx_te_parents_count_flagged(chain.right, GX_TE_PARENT_SURFACE), !c.spike);
    }
}

TEST(ChainShape, LocatesPointsAgainstARing) {
    using enum region_relation;
    test_chain ring = chain_of(chain_type::region, {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {0, 0}});
    const struct {
        double x, y;
        // (0, 2) is a corner of the ring as much as (0, 0) is, yet it is expected as `on_edge`. A
        // caller that cares about contact has to accept both contact relations at a corner.
        region_relation relation;
    } cases[] = {{1, 1, inside},      {4, 1, outside}, {-1, 2, outside},  {2.9, 0.1, outside},
                 {2.5, 0.5, on_edge}, {0, 1, on_edge}, {0, 0, on_vertex}, {0, 2, on_edge}};
    // Beside the slanting edge, within the tolerance across it but not along either axis.
    const double step = default_work_tolerance / std::numbers::sqrt2;
    const struct {
        double steps;
        region_relation relation;
    } beside[] = {{0.8, on_edge}, {-0.8, on_edge}, {1.2, outside}, {-1.2, inside}};
    for (const auto& c : cases) {
        EXPECT_EQ(gx_te_geo_overlay_pt_inside_region(xy(c.x, c.y), ring, nullptr), c.relation) << c.x << ' ' << c.y;
    }
    for (const auto& c : beside) {
        const st_coord point = xy(2.5 + c.steps * step, 0.5 - c.steps * step);
        EXPECT_EQ(gx_te_geo_overlay_pt_inside_region(point, ring, nullptr), c.relation) << c.steps;
    }
    // The ring covers a 2 by 2 square plus a triangle of area 1 and runs counterclockwise, for
    // which the area is negative. Reversing it must therefore make it clockwise.
    EXPECT_EQ(gx_te_geo_chain_area(ring), -5);
    gx_te_geo_chain_reverse(ring);
    EXPECT_TRUE(gx_te_geo_chain_clockwise(ring));
}

// Both (0, 0) and (0, 5) have the smallest x, and the lower one wins. The closing copy of the old
// start (5, 0) must go and a copy of the new start must be added, so the ring still has four
// coordinates.
TEST(ChainShape, ARingCanStartAtItsLeftmostVertex) {
    test_chain ring = chain_of(chain_type::path, {{5, 0}, {0, 0}, {0, 5}, {5, 0}});
    gx_te_geo_chain_rotate_start(ring);
    EXPECT_EQ(coords_text(ring), "0 0, 0 5, 5 0, 0 0");
}

// Lengths and areas come from straight pieces laid along the curve, hence the loose margins. The
// half circle of radius 1 measures about pi. The circle is stored as its centre and a radius of 2,
// and the minus sign of its area fixes the direction in which its stroke runs.
TEST(ChainShape, CurvedChainsAreMeasuredAlongTheirStroke) {
    test_chain arc = chain_of(chain_type::arc, {{-1, 0}, {0, 1}, {1, 0}});
    test_chain circle = chain_of(chain_type::circle, {{3, 3}});
    circle.radius = 2;
    double length, shortest;
    ASSERT_TRUE(gx_te_geo_chain_length(arc, length, shortest));
    EXPECT_NEAR(length, pi, 1e-3);

    owned_list<st_coord> stroke;
    ASSERT_TRUE(gx_te_geo_get_coords(circle, stroke, true));
    EXPECT_NEAR(shoelace_area(stroke.span()), -4 * pi, 1e-2);
}

TEST(ChainShape, AReversedCurveKeepsItsShape) {
    test_chain curve = chain_of(chain_type::curve, {{0, 0}, {1, 1}, {3, 0}});
    set_tangents(curve, {.tan_start = -1, .tan_type = VXGEO_TANGENT_START});
    double forward, backward, shortest;
    ASSERT_TRUE(gx_te_geo_chain_length(curve, forward, shortest));
    gx_te_geo_chain_reverse(curve);
    // The tangent that was set at the start belongs to the last point once the coordinates are
    // reversed, so the tangents are turned round in a step of their own. Without that step the
    // curve would bend differently and its length would change.
    set_tangents(curve, reversed_tangents(tangents_of(curve)));
    ASSERT_TRUE(gx_te_geo_chain_length(curve, backward, shortest));
    EXPECT_NEAR(forward, backward, 1e-3);
}

// The steps are joined with && so that the checks run only when each one has succeeded; a step
// that fails just ends the round.
TEST(ChainList, CopiesAreDeepOrNothing) {
    for_each_failing_allocation([] {
        owned_chain node(chain_type::node);
        owned_chain_list source, copies;
        const st_point_dynamic dynamic{2, 3, xy(1, 1)};
        if (append(node.coords, gx_te_coord{}) && append(node.left, parent(4)) &&
            gx_te_geo_point_dynamic(node, &dynamic) && move_chain_to(source.slot(), node) &&
            gx_te_merge_chain_lists(copies.slot(), source.get())) {
            // The source is emptied before the copy is read, so a copy that still shared the point
            // dynamics or the parents with it would be caught here.
            source.clear();
            EXPECT_EQ(copies[0].dyn->yscale, 3);
            EXPECT_EQ(parent_ids(copies[0].left), std::vector{4});
        }
    });
}

// The coordinates are whole numbers from 0 to 10, so with 300 lines many share a left edge and
// some shrink to a point, which puts ties before the comparison as well.
TEST(Links, ChainsAreSortedFromLeftToRightInsideTheUniverse) {
    std::mt19937 random(1);
    const auto point = [&] {
        return test_point{static_cast<double>(random() % 11), static_cast<double>(random() % 11)};
    };
    for (const int count : {5, 300}) {
        // This first line spans the whole grid, so the extent is the same whatever the random
        // lines are, and the universe always starts at -2e-8.
        std::vector<gx_te_chain> lines{chain_of(chain_type::line, {{0, 0}, {10, 10}}, {}, {}, 0)};
        for (int i = 1; i < count; ++i) {
            lines.push_back(chain_of(chain_type::line, {point(), point()}, {parent(i)}, {}, 0));
        }
        const owned_chain_list chains = linked_list_of(lines);

        EXPECT_EQ(chains[universe_row].status, chain_status::sentinel);
        EXPECT_NEAR(chains[universe_row].mer.xmin, -2e-8, 1e-20);
        EXPECT_TRUE(std::ranges::is_sorted(chains, [](auto& a, auto& b) { return gx_te_chain_compare(a, b) < 0; }));
    }
}

// Plays 500 random insertions and removals against a plain vector of ids in link order. The ids
// double as row numbers: the forward walk collects ids, the backward walk collects rows, and both
// must equal the vector.
TEST(Links, StayConsistentThroughInsertionsAndRemovals) {
    owned_chain_list chains = linked_list_of({chain_of(chain_type::node, {{0, 0}})});
    std::vector<int32_t> expected{1};
    std::mt19937 random(2);
    size_t most = 1;
    for (int turn = 0; turn < 500; ++turn) {
        const auto place = expected.begin() + random() % (expected.size() + 1);
        if (place != expected.end() && random() % 2) {
            int32_t row = *place;
            ASSERT_TRUE(gx_te_link_remove_chain(chains.get(), row));
            // After a removal `row` is moved to the predecessor of the removed chain, or to the
            // sentinel when the first one went, so that a caller can carry on walking from there.
            EXPECT_EQ(row, place == expected.begin() ? universe_row : place[-1]);
            expected.erase(place);
        } else {
            gx_te_chain chain = chain_of(chain_type::node, {{0, 0}});
            // The position is the row to insert in front of, and the row count stands for
            // appending at the end.
            const int32_t position = place == expected.end() ? row_count(chains.get()) : *place;
            ASSERT_TRUE(gx_te_link_insert_chain(chains.get(), position, chain));
            expected.insert(place, chain.id);
        }
        std::vector<int32_t> forward, backward;
        for (const gx_te_chain& chain : linked_chains(chains.get())) forward.push_back(chain.id);
        // Follows the back links from the sentinel until they return to it. Each row is put in
        // front, which turns the walk into forward order for the comparison.
        for (int32_t row = universe_row; (row = chains[row].back) != universe_row;) {
            backward.insert(backward.begin(), row);
        }
        ASSERT_EQ(forward, expected);
        ASSERT_EQ(backward, expected);
        most = std::max(most, expected.size());
        // The list holds one row for the sentinel plus one for each chain at the busiest moment so
        // far. With three chains, removing one and adding another must leave four rows.
        ASSERT_EQ(chains.size(), most + 1) << "unused rows are taken before the list grows";
    }
}

// The sentinel cannot be removed; the attempt is refused with a single report. Once the only chain
// has been marked deleted and cleaned up, just the sentinel is left: its back link points to
// itself, and it has neither a successor nor a free row.
TEST(Links, AnEmptiedListHasNoDanglingLinks) {
    engine_run run(GX_TE_SINGLE);
    owned_chain_list chains = linked_list_of({chain_of(chain_type::node, {{0, 0}})});
    int32_t row = universe_row;
    EXPECT_EQ(reported_codes([&] { EXPECT_FALSE(gx_te_link_remove_chain(chains.get(), row)); }), "UVX1M");

    chains[1].status = chain_status::deleted;
    ASSERT_TRUE(gx_te_process_chains_cleanup(chains.get(), run.rules));
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(std::tie(chains[0].fore, chains[0].back, chains[0].free), std::tie(no_row, universe_row, no_row));
}

}  // namespace
