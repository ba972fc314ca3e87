/*
 * Asks where points, lines and faces lie relative to a set of region and island rings, and which
 * parents a chain inherits from the rings over it. The `rings` fixture links the chains into a
 * sorted list, builds the index on that list and offers one query for chains and one for faces.
 * Most expectations rest on contact: queries that run along an edge, share the ring's vertices or
 * sit in a sliver thinner than the tolerance. The last tests compare shortcuts for long rings with
 * the plain answer over the full ring.
 */
#include "engine/core/region_query.hpp"

#include <random>

#include "engine/core/region_parents.hpp"
#include "engine/formation/compaction.hpp"
#include "support/engine.hpp"

namespace {

using points = std::vector<test_point>;

// Runs up the left side first, so the ring is clockwise, and repeats the first corner to close it.
points square(double low, double high) { return {{low, low}, {low, high}, {high, high}, {high, low}, {low, low}}; }

// The input's id goes into the surface parent and onto the chain itself, so the ring can be
// recognised as that input's own as well as lend it as a parent.
gx_te_chain ring_of(chain_type type, int32_t pid, const points& vertices) {
    gx_te_chain ring = chain_of(type, vertices, {parent(pid, GX_TE_PARENT_SURFACE)});
    ring.pid = pid;
    return ring;
}

class rings {
public:
    explicit rings(const std::vector<gx_te_chain>& chains) : list_(linked_list_of(chains)), index(list_.get()) {
        gx_te_rules rules;
        gx_te_rules_init(&rules);
        EXPECT_TRUE(gx_te_reassign_chain_id(list_.get(), {}, rules));
    }

    // A single vertex is asked about as a node, anything longer as a path. The query is taken by
    // value because its chain pointer is set to a local chain that lives only until the call
    // returns.
    region_relation of_chain(const points& vertices, gx_te_overlay_query query = {}) {
        const test_chain chain = chain_of(vertices.size() == 1 ? chain_type::node : chain_type::path, vertices);
        query.chain = &chain;
        return gx_te_walk_chain_overlay(query, index).value();
    }

    region_relation of_face(const points& vertices) {
        std::vector<st_coord> ring;
        for (const test_point& p : vertices) ring.push_back(xy(p.x, p.y));
        return gx_te_walk_chain_overlay({.coords = ring}, index).value();
    }

private:
    owned_chain_list list_;

public:
    // Has to be declared after `list_`: members are initialised in the order of their declaration,
    // and the index is built from the list.
    region_index index;
};

using enum region_relation;

// The outer edge counts as inside for a point, the edge of the hole as outside unless
// `own_feature` is set. These rings are no cutters, so cutter mode finds nothing at (2, 2). A line
// may end on the hole when `touch` is set. One that runs along the outer edge is outside, unless
// `line_boundary` asks for that case to be told apart.
TEST(RegionQuery, PointsAndLinesAgainstASquareWithAHole) {
    rings frame({ring_of(chain_type::region, 1, square(0, 10)), ring_of(chain_type::island, 1, square(4, 6))});
    const struct {
        points query;
        gx_te_overlay_query how;
        region_relation expected;
    } cases[] = {
        {{{2, 2}}, {}, inside},
        {{{5, 5}}, {}, outside},
        {{{11, 5}}, {}, outside},
        {{{0, 5}}, {}, inside},
        {{{4, 5}}, {}, outside},
        {{{4, 5}}, {.own_feature = true}, inside},
        {{{2, 2}}, {.mode = region_mode::cutters}, outside},
        {{{2, 5}, {4, 5}}, {.touch = true}, inside},
        {{{6, 5}, {8, 5}}, {.touch = true}, inside},
        {{{4, 5}, {6, 5}}, {}, outside},  // across the hole
        {{{0, 2}, {0, 3}}, {}, outside},
        {{{0, 2}, {0, 3}}, {.line_boundary = true}, along_boundary},
    };
    for (const auto& c : cases) EXPECT_EQ(frame.of_chain(c.query, c.how), c.expected) << &c - cases;
}

// The face shares its corners with the ring, so its vertices alone say nothing. The triangle
// (1,2), (2,1), (1,1) has three corners of the L and two sides on its boundary, and still covers
// only the notch.
TEST(RegionQuery, AFaceOnTheBoundaryIsJudgedByItsArea) {
    const points l_shape = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}};
    rings region({ring_of(chain_type::region, 1, l_shape)});
    EXPECT_EQ(region.of_face(l_shape), inside);
    EXPECT_EQ(region.of_face({{1, 2}, {2, 1}, {1, 1}, {1, 2}}), outside);  // fills the notch

    // A pocket that runs on as a hairline, so that its tallest sides have the region on both hands.
    rings dented({ring_of(chain_type::region, 1, {{0, 0}, {1, 1}, {1e-9, 2}, {0, 10}, {5, 5}, {5, 0}, {0, 0}})});
    EXPECT_EQ(dented.of_face({{0, 0}, {0, 10}, {1e-9, 2}, {1, 1}, {0, 0}}), outside);

    // The ring touches itself at (2, 0) and so shuts a triangle out.
    rings pinched(
        {ring_of(chain_type::region, 1, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}, {3, 2}, {1, 2}, {2, 0}, {0, 0}})});
    EXPECT_EQ(pinched.of_face({{2, 0}, {1, 2}, {3, 2}, {2, 0}}), outside);
    EXPECT_EQ(pinched.of_face({{0, 0}, {0, 3}, {0, 4}, {4, 4}, {4, 0}, {2, 0}, {3, 2}, {1, 2}, {2, 0}, {0, 0}}),
              inside);
}

// Over the square from 4 to 6 the big region counts one, the island takes one away and the second
// region adds one again, so the face is still covered once. An island that wiped out everything
// beneath it would give outside.
TEST(RegionQuery, AHoleCancelsOnlyOnePolygonOfItsInput) {
    rings input({ring_of(chain_type::region, 1, square(0, 10)), ring_of(chain_type::island, 1, square(4, 6)),
                 ring_of(chain_type::region, 1, square(3, 7))});
    EXPECT_EQ(input.of_face(square(4, 6)), inside);
}

// The tip of the island lies 1e-12 to the left of the region it belongs to, so in left to right
// order the hole comes before its exterior. The point (2, 5) is inside the notch and must still be
// outside the polygon.
TEST(RegionQuery, AHoleMayReachFurthestLeft) {
    const points notch = {{-1e-12, 5}, {3, 6}, {3, 4}, {-1e-12, 5}};
    rings input({ring_of(chain_type::region, 1, square(0, 10)), ring_of(chain_type::island, 1, notch)});
    EXPECT_EQ(input.of_chain({{2, 5}}), outside);
}

// The edge lies on the left side of ring 4 and within rings 1, 2 and 3. It belongs to input 2, so
// that one is passed over, and 1, 3 and 4 are lent. Only ring 4 is touched along its boundary,
// hence the single boundary flag.
TEST(RegionQuery, AChainInheritsFromEveryInputOverItButItsOwn) {
    rings nested({ring_of(chain_type::region, 1, square(0, 9)), ring_of(chain_type::region, 2, square(1, 8)),
                  ring_of(chain_type::region, 3, square(2, 7)), ring_of(chain_type::region, 4, square(3, 6))});
    test_chain edge = chain_of(chain_type::line, {{3, 4}, {3, 5}});
    edge.pid = 2;
    ASSERT_TRUE(gx_te_parents_inherit_transfer(edge, chain_side::both, {.line_boundary = true}, nested.index));
    EXPECT_EQ(parent_ids(edge.left), (std::vector{1, 3, 4}));
    EXPECT_EQ(gx_te_parents_count_flagged(edge.left, GX_TE_PARENT_BOUNDARY), 1u);
}

// A polygon whose ring noding has folded into a spike keeps that ring, but its edges cover neither of their sides: a
// line beside them, however far inside the sliver, lies in nothing of it.
TEST(RegionQuery, ARingWhoseEdgesHaveFoldedIntoASpikeLendsNothing) {
    const points needle = {{0, 0}, {5, 5e-9}, {10, 0}, {0, 0}};
    for (const uint32_t edge_flag : {GX_TE_PARENT_SURFACE, GX_TE_PARENT_SPIKE}) {
        SCOPED_TRACE(edge_flag);
        gx_te_chain edges = chain_of(chain_type::path, needle, {parent(2, edge_flag)}, {parent(2, edge_flag)});
        edges.pid = 2;
        // The list holds the ring and its noded edges side by side, both under input 2. The needle
        // is only 5e-9 high and the line runs 1e-10 above its base, so the flag on the edges is
        // the one difference between lending 2 and lending nothing.
        rings polygon({ring_of(chain_type::region, 2, needle), edges});
        test_chain beside = chain_of(chain_type::line, {{0, 1e-10}, {10, 1e-10}}, {parent(1, GX_TE_PARENT_SURFACE)});
        beside.pid = 1;
        ASSERT_TRUE(gx_te_parents_inherit_transfer(beside, chain_side::both, {.own_overlaps = true, .touch = true},
                                                   polygon.index));
        const std::vector<int32_t> lent = edge_flag == GX_TE_PARENT_SPIKE ? std::vector<int32_t>{} : std::vector{2};
        EXPECT_EQ(parent_ids(beside.left), lent);
    }
}

// A clockwise ring of 1000 vertices between radius 1 and 2 round the origin, closed.
points jagged_star(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    points star;
    for (int i = 0; i < 1000; ++i) {
        // The angle falls as `i` grows, which makes the ring clockwise.
        const double radius = 1 + unit(random), angle = -two_pi * i / 1000;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    star.push_back(star.front());
    return star;
}

TEST(RegionQuery, AShortenedRingAnswersLikeTheWholeOne) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    const points star = jagged_star(random);
    test_chain ring = chain_of(chain_type::region, star);
    ring.id = 1;

    ring_locator locator;
    for (size_t i = 0; i < 3000; ++i) {
        // Each third query is a vertex of the star: `i / 3` runs from 0 to 999 and so meets every
        // corner once. The others fall anywhere in the square from -2 to 2, which takes in the
        // whole star.
        const st_coord point =
            i % 3 ? xy(4 * unit(random) - 2, 4 * unit(random) - 2) : xy(star[i / 3].x, star[i / 3].y);
        const region_relation whole = locate_in_ring(point, coords_of(ring), 1e-8);
        // One locator serves all the queries, so whatever it keeps from one point must not spoil
        // the answer for the next.
        const auto shortened = locator.shortened_for(ring, point, 1e-8).value();
        ASSERT_EQ(locate_in_ring(point, shortened, 1e-8), whole) << i;
        // At a vertex the locator may report the other kind of contact than the full walk does, so
        // both kinds are made equal before comparing. Inside and outside still have to agree
        // exactly.
        const auto either_contact = [](region_relation relation) {
            return relation == region_relation::on_edge ? region_relation::on_vertex : relation;
        };
        ASSERT_EQ(either_contact(locator.locate(ring, point, 1e-8).value()), either_contact(whole)) << i;
    }
}

// The face keeps to the ring's vertices, either way round and across the vertex the ring starts at, and then one
// vertex of its own decides.
TEST(RegionQuery, AFaceAlongALongRingIsJudgedWhereItLeavesIt) {
    std::mt19937 random(9);
    const points star = jagged_star(random);
    // Leaves out the closing copy of the first vertex; with it, the modulo below would visit that
    // vertex twice in a row.
    const size_t corners = star.size() - 1;
    rings one({ring_of(chain_type::region, 1, star)});
    const struct {
        test_point off_ring;
        bool backwards;
        region_relation expected;
    } cases[] = {
        {{0, 0}, false, inside},
        {{0, 0}, true, inside},
        {{5, 5}, false, outside},
        {{5, 5}, true, outside},
    };
    // From 100 the face takes vertices 100 to 699 and stays clear of the ring's start. From 700 it
    // runs to 999 and on through 0 to 299, across the start.
    for (const size_t first : {size_t{100}, size_t{700}}) {
        for (const auto& c : cases) {
            points face;
            for (size_t i = 0; i < 600; ++i) face.push_back(star[(first + i) % corners]);
            if (c.backwards) std::ranges::reverse(face);
            face.push_back(c.off_ring);
            face.push_back(face.front());
            EXPECT_EQ(one.of_face(face), c.expected) << first << c.off_ring.x << c.backwards;
        }
    }
}

}  // namespace
