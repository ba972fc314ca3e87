// The single passes, on figures worked out by hand.
#include <random>

#include "cogo/curve_projection.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/duplicates.hpp"
#include "engine/noding/split.hpp"
#include "noded.hpp"

namespace {

using shapes = std::vector<std::string>;

// ---- The neighbour search

TEST(ChainSweep, FindsWhatTheLinksHoldWhilePiecesAreInserted) {
    std::mt19937 random(1);
    const auto below = [&](unsigned limit) { return double(random() % limit); };
    // A bar is 1 to 500 long and rises by at most 9, so the boxes are wide and flat and many of
    // them overlap in x.
    const auto bar_from = [&](double x) {
        const double y = below(3000);
        return polyline({{x, y}, {x + 1 + below(500), y + below(10)}});
    };
    // A region to every few bars, which a search may leave out.
    const auto region_from = [&](double x) {
        const double y = below(3000), right = x + 1 + below(500), top = y + 1 + below(10);
        return chain_of(chain_type::region, {{x, y}, {x, top}, {right, top}, {right, y}, {x, y}}, {parent(2)});
    };
    // Every fourth chain is a region, starting with the first: 250 regions and 750 bars. Up to the
    // given number of rows only searches without regions are made.
    constexpr int bar_count = 1000, bars_per_region = 4, edges_only_rows = 2000;
    std::vector<gx_te_chain> bars;
    bars.reserve(bar_count);
    for (int k = 0; k < bar_count; ++k) {
        bars.push_back(k % bars_per_region ? bar_from(below(50)) : region_from(below(50)));
    }
    const owned_chain_list chains = linked_list_of(bars);

    int pieces = 0, walked = 0;
    double last_xmin = -infinity;
    EXPECT_TRUE(sweep_with(chains.get(), [&](chain_sweep& sweep, int32_t row) {
        // The box is copied, so it stays as it was whatever the inserts below do to the list.
        const mer box = sweep.chain(row).mer;
        // The exchange stores this row's xmin and returns the previous one. The walk must go from
        // left to right even when pieces are inserted during it.
        EXPECT_LE(std::exchange(last_xmin, box.xmin), box.xmin);
        std::vector<int32_t> expected, expected_edges;
        // The expected result comes from walking all the links after this row. The lists are
        // compared as they stand, so the search must also return the rows in link order.
        for (const gx_te_chain& later : linked_chains(chains.get(), row)) {
            if (!is_live(later) || !mers_meet(later.mer, box)) continue;
            expected.push_back(later.id);
            if (!is_region(later)) expected_edges.push_back(later.id);
        }
        // For a good part of the walk only the edges are asked for, so that the regions are indexed late.
        chain_rows found, edges;
        EXPECT_TRUE(sweep.neighbours(row, edges, sweep_finds::no_regions));
        EXPECT_EQ(std::vector<int32_t>(edges.begin(), edges.end()), expected_edges);
        if (++walked > edges_only_rows) {
            EXPECT_TRUE(sweep.ahead_meeting(box, found));
            EXPECT_EQ(std::vector<int32_t>(found.begin(), found.end()), expected);
        }

        // A chain that is still ahead dies now and then, so the next searches must leave out a row
        // that they may have indexed already.
        if (!edges.empty() && below(3) == 0) sweep.chain(edges.back()).status = chain_status::deleted;
        // Now and then a chain is cut into many pieces at once, which the next search must find as well.
        const int batch = below(40) == 0 ? 300 : 2;
        // The limit on the number of pieces is what lets the walk end, as every row would
        // otherwise add at least two more.
        for (int k = 0; k < batch && pieces < 4000; ++k, ++pieces) {
            // Bars start at whole numbers, so rounding takes off any margin of the box. The new
            // piece starts 0 to 19 units to the right of that and so belongs at or after the
            // current position of the walk.
            gx_te_chain piece = bar_from(std::round(box.xmin) + below(20));
            EXPECT_TRUE(sweep.insert(piece));
        }
        return !HasFailure();
    }));
}

// Two crossings near an end can take turns to move it back and forth; each piece then has the shape of its
// grandparent. A run gives that up long before the depth allowed to sound cuts, which are all new shapes.
TEST(ChainSweep, GivesUpOnPiecesThatKeepReturningToOneShape) {
    constexpr int cuts = 1000;  // a depth that sound cuts of a chain of that many vertices may reach
    std::vector<test_point> long_line;
    // The long chain only sets the scale of the test: the pieces inserted below are short lines
    // away from it.
    for (int k = 0; k <= cuts; ++k) long_line.push_back({double(k), double(k % 2)});
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning" : "new shapes");
        const owned_chain_list chains = linked_list_of({polyline(long_line)});
        int made = 0;
        sweep_with(chains.get(), [&](chain_sweep& sweep, int32_t row) {
            chain_rows ahead;
            EXPECT_TRUE(sweep.neighbours(row, ahead));
            // Each piece names the one before it as its parent, so the depth of descent grows by
            // one with every insert.
            for (int32_t parent = row; made < cuts; ++made) {
                // When returning, the end alternates between x = 2 and x = 3, so piece 2 is equal
                // to piece 0. Otherwise the ends are 2, 3, 4 and so on, and no shape comes back.
                gx_te_chain piece = polyline({{0, 5}, {2.0 + (returning ? made % 2 : made), 5}});
                // The id goes in as the row of the parent, and after the insert it is read back as
                // the piece's own row.
                piece.id = parent;
                if (!sweep.insert(piece)) break;
                parent = piece.id;
            }
            // The first row is enough. Stopping the walk this way makes its result false, which is
            // why it is not checked.
            return false;
        });
        if (returning) {
            // The bound is loose on purpose: it asks only that the repetition be noticed well
            // before the depth that sound cuts need.
            EXPECT_LT(made, cuts / 2);
        } else {
            EXPECT_EQ(made, cuts);
        }
    }
}

// A spline kept for a chain's next neighbours must be the one a fresh preparation would give, also after its chain
// has changed in place, as welding an end does.
TEST(ChainSweep, KeepsASplineOnlyWhileItsCurveIsUnchanged) {
    const owned_chain_list chains =
        linked_list_of({cleaned(chain_of(chain_type::curve, {{0, 0}, {2, 3}, {4, 0}, {6, 2}}, {parent(1)}))});
    chain_sweep sweep(chains.get());
    const int32_t row = first_chain_row;
    const st_coord probe{3, 1, 0};
    // The pointer is handed out so that the test can compare addresses and tell a kept spline from
    // a new one.
    const auto foot_from_sweep = [&](const prepared_curve_projection*& kept) {
        EXPECT_EQ(sweep.prepared_spline(sweep.chain(row), kept), GX_TE_COGO_OK);
        return kept->project(probe).point;
    };
    // Prepares a spline from the chain as it is now, without the sweep, to have something to
    // compare with.
    const auto fresh_foot = [&] {
        curve_view view;
        EXPECT_TRUE(gx_te_form_curve(sweep.chain(row), view, false));
        prepared_curve_projection spline;
        EXPECT_EQ(spline.prepare(view.shape, nullptr), GX_TE_COGO_OK);
        return spline.project(probe).point;
    };

    const prepared_curve_projection *first = nullptr, *again = nullptr, *moved = nullptr;
    const st_coord before = foot_from_sweep(first);
    EXPECT_TRUE(same_xy(before, fresh_foot()));
    EXPECT_TRUE(same_xy(foot_from_sweep(again), before));
    // The same address shows that the second call did not prepare the spline anew.
    EXPECT_EQ(again, first);

    // The vertex is written directly and the sweep is not told, so it has to notice the change by
    // itself on the next call.
    coords_of(sweep.chain(row))[1].y = -3;
    const st_coord after = foot_from_sweep(moved);
    EXPECT_TRUE(same_xy(after, fresh_foot()));
    // Without this check the test would prove nothing, as a stale spline could give the same foot.
    EXPECT_FALSE(same_xy(after, before));
}

// ---- Crossing and projection

TEST(Intersect, CutsWhereChainsCrossOrComeWithinTolerance) {
    // With `cross` off, chains are not cut where they merely cross, but still where a vertex or an
    // end lies on the other. In the third case the end at (5, 0.125) is within 0.25 of the line
    // and cuts it at (5, 0), yet keeps its own place; at a distance of 0.5 nothing happens.
    const struct {
        std::vector<test_point> a, b;
        double tol;
        bool cross;
        shapes expected;
    } cases[] = {
        {{{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 0, true, {"0 0, 1 1", "0 2, 1 1", "1 1, 2 0", "1 1, 2 2"}},
        {{{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 0, false, {"0 0, 2 2", "0 2, 2 0"}},
        {{{0, 0}, {10, 0}}, {{5, 0.125}, {5, 5}}, 0.25, true, {"0 0, 5 0", "5 0, 10 0", "5 0.125, 5 5"}},
        {{{0, 0}, {10, 0}}, {{5, 0.5}, {5, 5}}, 0.25, true, {"0 0, 10 0", "5 0.5, 5 5"}},
        // A shared first vertex must not hide the corner that lies on the line.
        {{{0, 0}, {5, 0}, {5, 5}}, {{0, 0}, {10, 0}}, 0, false, {"0 0, 5 0", "5 0, 10 0", "5 0, 5 5"}},
        // Nor a crossing further on, nor an end that is only within tolerance of the line.
        {{{0, 0}, {4, 0}}, {{0, 0}, {2, 1}, {2, -1}}, 0, true, {"0 0, 2 0", "0 0, 2 1, 2 0", "2 0, 2 -1", "2 0, 4 0"}},
        {{{0, 0}, {9, 0}}, {{0, 0}, {0, 9}, {5, 0.125}}, 0.25, true, {"0 0, 0 9, 5 0.125", "0 0, 5 0", "5 0, 9 0"}},
    };
    for (const auto& c : cases) {
        // Cases that give a tolerance of 0 run with the engine's own, which is the least used
        // here.
        const double tol = std::max(c.tol, engine_tolerance);
        const owned_chain_list chains = linked_list_of({polyline(c.a, 1, tol), polyline(c.b, 2, tol)});
        ASSERT_TRUE(intersect(chains.get(), c.cross));
        EXPECT_EQ(shapes_of(chains.get()), c.expected);
    }
}

TEST(Split, NewVerticesGetTheirZAndOldOnesKeepIt) {
    test_chain path = polyline({{0, 0, 0}, {4, 0, 8}, {4, 4, 8}});
    // Runs the two steps of a cut in order, from hits to split points and from these to pieces,
    // and returns the pieces as text.
    const auto cut_at = [&](std::initializer_list<gx_te_cogo_intr_item> given) {
        hit_list hits;
        split_points points;
        owned_chain_list pieces;
        EXPECT_TRUE(hits.append_all(given) &&
                    gx_te_intersect_check_intr(path, hits, operand_side::a, points, 0, end_tolerance::of_run) &&
                    gx_te_split_chains(path, points, pieces.slot(), engine_tolerance));
        return shapes_of(pieces.get());
    };
    const auto hit = [](double x, double y, line_position where) {
        // The hit brings no height and has no position on a second chain; only its position on
        // side `a` is read, and z must come from the path.
        return make_intr_item({x, y, VXGEO_ZNULL}, where, nowhere);
    };
    // The position {0, 1} is one unit along the first segment, which is 4 long and climbs from 0
    // to 8, so z is 2 there. The hits are out of order and the one at vertex 1 comes twice, yet
    // there are three pieces and none is empty.
    EXPECT_EQ(cut_at({hit(4, 0, {1, 0}), hit(1, 0, {0, 1}), hit(4, 0, {1, 0})}),
              (shapes{"0 0 0, 1 0 2", "1 0 2, 4 0 8", "4 0 8, 4 4 8"}));
    // Hits at the two ends of the path cut nothing, and no pieces are made.
    EXPECT_EQ(cut_at({hit(0, 0, {0, 0}), hit(4, 4, {2, 0})}), shapes{});
}

TEST(Touch, CutsAtTheEndsOfSharedRunsOnly) {
    // The first two paths share the run (1, 0), (2, 0.5), (3, 0), which must come out once and not
    // be cut at its inner vertex. The third only meets the first end to end, so neither is cut
    // there.
    const owned_chain_list chains = linked_list_of({polyline({{0, 1}, {1, 0}, {2, 0.5}, {3, 0}, {3, 1}, {4, 1}}, 1),
                                                    polyline({{0, -1}, {1, 0}, {2, 0.5}, {3, 0}, {4, -1}}, 2),
                                                    polyline({{4, 1}, {5, 2}, {6, 1}}, 3)});
    ASSERT_TRUE(cut_shared_runs(chains.get()));
    EXPECT_EQ(shapes_of(chains.get()),
              (shapes{"0 -1, 1 0", "0 1, 1 0", "1 0, 2 0.5, 3 0", "3 0, 3 1, 4 1", "3 0, 4 -1", "4 1, 5 2, 6 1"}));
}

TEST(Touch, FindsOneSharedVertexAnywhereAlongLongChains) {
    constexpr int count = 600;
    // The shared vertex is tried next to either end of the chain and at two neighbouring places
    // further in.
    for (const int shared : {1, 63, 64, count - 2}) {
        std::vector<test_point> upper, lower;
        for (int k = 0; k < count; ++k) {
            // At the shared place the vertices are 8e-4 apart, within the tolerance of 1e-3;
            // elsewhere the chains are 2 apart. One cut in each chain makes four pieces.
            upper.push_back({1.0 * k, k == shared ? 4e-4 : 1.0});
            lower.push_back({1.0 * k, k == shared ? -4e-4 : -1.0});
        }
        const owned_chain_list chains = linked_list_of({polyline(upper, 1, 1e-3), polyline(lower, 2, 1e-3)});
        ASSERT_TRUE(cut_shared_runs(chains.get()));
        EXPECT_EQ(live_chains(chains.get()).size(), 4u) << shared;
    }
}

TEST(Pathline, InsertsCrossingsAsVertices) {
    const owned_chain_list chains = linked_list_of({polyline({{0, 0}, {2, 2}}), polyline({{0, 2}, {2, 0}})});
    // Unlike the intersection pass, this one cuts nothing: both chains stay whole and gain (1, 1)
    // as a vertex.
    ASSERT_TRUE(sweep_with(chains.get(), [](chain_sweep& sweep, int32_t row) {
        return gx_te_intersect_pathline(sweep, row, true, engine_tolerance);
    }));
    EXPECT_EQ(shapes_of(chains.get()), (shapes{"0 0, 1 1, 2 2", "0 2, 1 1, 2 0"}));
}

TEST(Pathline, APointIsRecordedOnEveryChainThroughIt) {
    // The point (1, 0) lies inside the line's only segment but on a vertex of the path, so the
    // flag decides whether the path gets records as well.
    for (const bool at_vertices : {false, true}) {
        const owned_chain_list chains =
            linked_list_of({polyline({{0, 0}, {2, 0}}), cleaned(chain_of(chain_type::node, {{1, 0}})),
                            polyline({{1, -1}, {1, 0}, {1, 1}})});
        owned_list<gx_te_split_record> records;
        ASSERT_TRUE(sweep_with(chains.get(), [&](chain_sweep& sweep, int32_t row) {
            return gx_te_intersect_pathline_record(sweep, row, records.slot(), false, at_vertices, engine_tolerance);
        }));
        // Only records are made here, and the three chains stay as they were.
        EXPECT_EQ(live_chains(chains.get()).size(), 3u);
        EXPECT_EQ(records.size(), at_vertices ? 4u : 2u);
        // The point lies one unit from the start of both the line and the path.
        for (const gx_te_split_record& record : records) EXPECT_EQ(record.position, 1);
    }
}

// ---- Self-crossings

TEST(SelfCross, LoopsAreLiftedOutAndTreatedByRole) {
    const std::vector<test_point> bow_tie{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}},
        inner_loop{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}, {1, 1}, {3, 1}, {2, 0}, {0, 0}};
    // The bow tie crosses itself at (1, 1) and falls into two triangles of area 1 that turn
    // opposite ways. The inner loop hangs from (2, 0) and turns the same way as the square around
    // it, but is put on the left, or dropped where reversed loops go. The last path is open: its
    // loop has area 4, and the rest has no area and keeps its parent on both sides.
    const struct {
        std::vector<test_point> points;
        loop_role role;
        std::vector<std::string> expected;  // area, and the sides with parents
    } cases[] = {
        {bow_tie, loop_role_keep_all, {"1 right", "1 right"}},
        {bow_tie, loop_role_keep_sides, {"1 left", "1 right"}},
        {bow_tie, loop_role_drop_reversed, {"1 right"}},
        {inner_loop, loop_role_keep_all, {"1 left", "16 right"}},
        {inner_loop, loop_role_drop_reversed, {"16 right"}},
        {{{-1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, -1}}, loop_role_keep_all, {"0 left right", "4 right"}},
    };
    for (const auto& c : cases) {
        test_chain chain = polyline(c.points);
        owned_chain_list pieces;
        bool replaced = false;
        ASSERT_TRUE(gx_te_intersect_chain_self_cross(chain, pieces.slot(), engine_tolerance,
                                                     {chain_side::right, c.role}, rules_for(), replaced));
        EXPECT_TRUE(replaced);
        std::vector<std::string> found;
        for (const gx_te_chain& piece : pieces) {
            found.push_back(std::to_string(int(gx_te_geo_chain_area(piece))) + (count_of(piece.left) ? " left" : "") +
                            (count_of(piece.right) ? " right" : ""));
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected);
    }
}

TEST(SelfCross, AFoldBackIsFoundFromEitherEnd) {
    // The same fold from both directions: the short segment from (0, 0) to (5, 0) lies on the long
    // one.
    for (const std::vector<test_point>& points :
         {std::vector<test_point>{{5, 0}, {0, 0}, {10, 0}}, {{10, 0}, {0, 0}, {5, 0}}}) {
        test_chain chain = polyline(points);
        // The chain is given as both operands. It must gain (5, 0) as a vertex on the long
        // segment, which makes four vertices out of three.
        ASSERT_TRUE(gx_te_intersect_polylines(chain, chain, nullptr, engine_tolerance, false));
        EXPECT_EQ(coords_of(chain).size(), 4u);
    }
}

TEST(SelfCross, ARingThatStartsAtItsCrossingLeavesNoStump) {
    // The ring passes through its own start half way round. Cutting there must give just the two
    // triangles and no piece of zero length at the start.
    test_chain ring = polyline({{0, 0}, {5, 5}, {5, -5}, {0, 0}, {3, -1}, {3, 1}, {0, 0}});
    owned_chain_list pieces;
    ASSERT_TRUE(gx_te_split_form_poly_cross(ring, pieces.slot(), nullptr, engine_tolerance));
    EXPECT_EQ(shapes_of(pieces.get()), (shapes{"0 0, 3 -1, 3 1, 0 0", "0 0, 5 5, 5 -5, 0 0"}));
}

// ---- Clustering

TEST(Cluster, TheWeakerVertexMovesAndEqualsMeetPartWay) {
    const auto left_line = [](double tol) { return polyline({{-1, 0}, {0, 0}}, 1, tol); };
    const auto right_line = [](double gap) { return polyline({{gap, 0}, {1, 0}}, 2, 1e-3); };
    gx_te_chain adjuster = right_line(5e-4);
    // An adjuster holds its place and the other vertex comes to it, although their tolerances are
    // equal.
    adjuster.adjuster = 1;
    // The gap is 5e-4 in all cases but the second, where 1.5e-3 is more than the tolerance and
    // nothing moves. Two equal ends meet at 1.25e-4, and their tolerance shrinks by as much to
    // 8.75e-4. An end with tolerance 0 stays put and passes its 0 on, and the end of a path with a
    // corner holds against that of a plain line.
    const struct {
        gx_te_chain left, right;
        double left_end, right_start, tol;
    } cases[] = {
        {left_line(1e-3), right_line(5e-4), 1.25e-4, 1.25e-4, 8.75e-4},
        {left_line(1e-3), right_line(1.5e-3), 0, 1.5e-3, 1e-3},
        {left_line(0), right_line(5e-4), 0, 0, 0},
        {left_line(1e-3), adjuster, 5e-4, 5e-4, 1e-3},
        {polyline({{-1, 0}, {-0.5, 1}, {0, 0}}, 1, 1e-3), right_line(5e-4), 0, 0, 1e-3},
    };
    for (const auto& c : cases) {
        const owned_chain_list chains = linked_list_of({c.left, c.right});
        ASSERT_TRUE(sweep_with(chains.get(), [](chain_sweep& sweep, int32_t row) {
            return gx_te_cluster_chains(sweep, row, false, engine_tolerance);
        }));
        EXPECT_NEAR(coords_of(chains[1]).back().x, c.left_end, 1e-15);
        EXPECT_NEAR(coords_of(chains[2]).front().x, c.right_start, 1e-15);
        EXPECT_NEAR(coords_of(chains[2]).front().tol, c.tol, 1e-15);
    }
}

// Where y is so large that rounding there spans whole units, a vertex must still look for partners only as far in x
// as x itself can be off; otherwise every vertex on that row meets every other.
TEST(Cluster, AVertexFarOutInYSearchesNarrowlyInX) {
    constexpr double far = 1e100, tol = 1e-10;
    // Near 1e100 doubles are about 1.9e84 apart, so the box has to be immense in y. In x it needs
    // only the tolerance on both sides of 5, where rounding hardly counts.
    const mer box = gx_te_geo_point_mer({5, far, VXGEO_ZNULL}, tol);
    EXPECT_LT(box.xmax - box.xmin, 3 * tol);
    EXPECT_GT(box.ymax - box.ymin, 1e85);

    for (const double gap : {tol / 10, 1e-3}) {
        const owned_chain_list chains =
            linked_list_of({polyline({{-1, far}, {0, far}}, 1, tol), polyline({{gap, far}, {1, far}}, 2, tol)});
        ASSERT_TRUE(sweep_with(chains.get(), [](chain_sweep& sweep, int32_t row) {
            return gx_te_cluster_chains(sweep, row, false, engine_tolerance);
        }));
        // A gap of 1e-11 is within the tolerance and closes; one of 1e-3 is not and must stay
        // open, although rounding in y is far larger than both.
        EXPECT_EQ(coords_of(chains[1]).back().x == coords_of(chains[2]).front().x, gap < tol) << gap;
    }
}

// However many copies of a piece there are, in a short list or in a tangle, one is left with all their parents.
TEST(Split, CopiesOfAPieceMergeIntoOne) {
    constexpr int32_t segments = 12;
    for (const int32_t copies : {1, 3, 150}) {
        owned_chain_list pieces;
        for (int32_t copy = 1; copy <= copies; ++copy) {
            for (int32_t k = 0; k < segments; ++k) {
                // A line that runs north and wavers, so that sorting by x scatters its segments.
                const double x = (k * 7) % 5, next_x = ((k + 1) * 7) % 5;
                gx_te_chain piece = polyline({{x, double(k)}, {next_x, k + 1.0}}, copy);
                piece.id = copy;
                ASSERT_TRUE(pieces.append(piece));
            }
        }
        // Duplicates are looked for in the sorted list, so the pieces are sorted first.
        sort_chains(pieces.get());
        ASSERT_TRUE(gx_te_split_remove_duplicate_chains(pieces.get(), rules_for()));
        int32_t live = 0;
        for (const gx_te_chain& piece : chains_of(pieces.get())) {
            if (!is_live(piece)) continue;
            ++live;
            // Every copy has a parent id of its own and runs the same way, so the survivor has as
            // many parents on its right as there were copies.
            EXPECT_EQ(count_of(piece.right), static_cast<uint32_t>(copies));
        }
        EXPECT_EQ(live, segments) << copies;
    }
}

// Pieces merge as trying every pair of meeting mers in order would merge them: copies that are reversed or off by
// less than the tolerance, others off by more, and (in the second list) pieces little longer than the tolerance at
// the far end of an edge, away from the least corner of its ends.
TEST(Split, PiecesMergeAsTryingEveryPairInOrderWould) {
    const auto pieces_of = [](bool with_short) {
        // The seed is fixed, so two calls with the same flag build the same list: one for the
        // function under test and one to try pair by pair.
        std::mt19937 random(7);
        const auto jitter = [&](double scale) {
            // The offset is between -1 and 1 times the scale, in tolerances. At 0.3 two copies of
            // an end are at most 0.6 apart on each axis, about 0.85 in all, and can merge; at 3
            // they often cannot.
            return scale * engine_tolerance * (double(random() % 2001) / 1000 - 1);
        };
        owned_chain_list pieces;
        int32_t id = 0;
        // Each piece has an id of its own, so the number of parents on a survivor shows how many
        // pieces went into it.
        const auto add = [&](test_point a, test_point b) {
            gx_te_chain piece = polyline({a, b}, ++id);
            piece.id = id;
            return pieces.append(piece);
        };
        for (int k = 0; k < 40; ++k) {
            const double x = double(k % 5), y = double(k / 5);
            const bool across = k % 2 == 0;
            const test_point a{x, y}, b{across ? x + 1 : x, across ? y : y + 1};
            const auto copies = 1 + random() % 3;
            for (uint64_t copy = 0; copy < copies; ++copy) {
                const double scale = random() % 4 == 0 ? 3 : 0.3;
                const test_point p{a.x + jitter(scale), a.y + jitter(scale)},
                    q{b.x + jitter(scale), b.y + jitter(scale)};
                // Every second copy is reversed, so its parents must end up on the other side of
                // the survivor.
                if (!(copy % 2 == 0 ? add(p, q) : add(q, p))) return owned_chain_list{};
            }
            if (with_short && k % 3 == 0 &&
                !add({b.x + 1.5 * engine_tolerance, b.y}, {b.x, b.y + 1.5 * engine_tolerance})) {
                return owned_chain_list{};
            }
        }
        sort_chains(pieces.get());
        return pieces;
    };
    for (const bool with_short : {false, true}) {
        const owned_chain_list merged = pieces_of(with_short), tried = pieces_of(with_short);
        ASSERT_TRUE(gx_te_split_remove_duplicate_chains(merged.get(), rules_for()));
        const auto all = chains_of(tried.get());
        // This is the order that defines the right result: where copies are only partly within
        // tolerance of each other, it decides which of them merge.
        for (size_t row = 0; row < all.size(); ++row) {
            for (size_t other = row + 1; other < all.size(); ++other) {
                bool same = false;
                if (!mers_meet(all[row].mer, all[other].mer)) continue;
                ASSERT_TRUE(gx_te_duplicates_prim(all[row], all[other], nullptr, rules_for(), same));
            }
        }
        int32_t live = 0;
        for (size_t row = 0; row < all.size(); ++row) {
            const gx_te_chain &piece = chains_of(merged.get())[row], &expected = all[row];
            // The lists are compared row by row, so the same pieces must survive and not just as
            // many of them.
            ASSERT_EQ(is_live(piece), is_live(expected)) << row;
            if (!is_live(piece)) continue;
            ++live;
            EXPECT_EQ(count_of(piece.left), count_of(expected.left));
            EXPECT_EQ(count_of(piece.right), count_of(expected.right));
        }
        // Makes sure that something did merge, as two untouched lists would agree as well.
        EXPECT_LT(live, static_cast<int32_t>(all.size())) << with_short;
    }
}

// ---- Duplicates

TEST(Duplicates, TheSurvivorHoldsEachParentOnItsOwnSide) {
    constexpr uint32_t surface = GX_TE_PARENT_SURFACE, hole = surface | GX_TE_PARENT_HOLE;
    // The first line runs east, so its right is the south, and the second runs west, so its right
    // is the north. A dissolve leaves each parent on its side, an intersection puts both parents
    // on both sides, and a surface and a hole of the same id cancel out, which leaves one line
    // without parents.
    const struct {
        uint32_t primary;
        gx_te_parent of_east, of_west;  // each on the right of its own line
        std::vector<int32_t> south, north;
    } cases[] = {
        {GX_TE_DISSOLVE, parent(1, surface), parent(2, surface), {1}, {2}},
        {GX_TE_INTERSECT, parent(1, surface), parent(2, surface), {1, 2}, {1, 2}},
        {GX_TE_DISSOLVE, parent(1, surface), parent(1, hole), {}, {}},
    };
    for (const auto& c : cases) {
        const owned_chain_list chains =
            linked_list_of({cleaned(chain_of(chain_type::line, {{0, 0}, {1, 0}}, {c.of_east})),
                            cleaned(chain_of(chain_type::line, {{1, 0}, {0, 0}}, {c.of_west}))});
        ASSERT_TRUE(remove_duplicates(chains.get(), rules_for(c.primary)));
        const auto live = live_chains(chains.get());
        ASSERT_EQ(live.size(), 1u);
        // Either line may survive, so the sides are turned into compass directions before they are
        // compared.
        const bool runs_east = coords_of(*live[0]).front().x == 0;
        EXPECT_EQ(parent_ids(runs_east ? live[0]->right : live[0]->left), c.south);
        EXPECT_EQ(parent_ids(runs_east ? live[0]->left : live[0]->right), c.north);
    }
}

TEST(Duplicates, AnIntersectionFindsTheBorderThatAnArcSharesWithACircle) {
    gx_te_chain disc = chain_of(chain_type::circle, {{0, 0}}, {parent(1, GX_TE_PARENT_SURFACE)});
    disc.radius = 5;
    // The three points are at distance 5 from the centre, so the arc lies on the circle from (3,
    // -4) over (5, 0) to (3, 4).
    const gx_te_chain bay = chain_of(chain_type::arc, {{3, -4}, {5, 0}, {3, 4}}, {parent(2, GX_TE_PARENT_SURFACE)});
    const owned_chain_list chains = linked_list_of({cleaned(disc), cleaned(bay)});
    // Only the duplicates pass runs, so it must cut the circle by itself. Two arcs are left: the
    // shared one and the rest of the circle.
    ASSERT_TRUE(remove_duplicates(chains.get(), rules_for(GX_TE_INTERSECT)));
    ASSERT_EQ(live_chains(chains.get()).size(), 2u);
    for (const gx_te_chain* chain : live_chains(chains.get())) {
        // The middle vertex tells the arcs apart, since only the shared one bulges towards
        // positive x. It has both parents on both sides, as an intersection wants, and the rest
        // has just the disc on its right.
        const bool shared = coords_of(*chain)[1].x > 0;
        EXPECT_EQ(count_of(chain->right), shared ? 2u : 1u);
        EXPECT_EQ(count_of(chain->left), shared ? 2u : 0u);
    }
}

}  // namespace
