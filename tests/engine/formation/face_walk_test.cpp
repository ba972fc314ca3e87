// From linked chains to rings and their nesting, on graphs that need no noding.
#include "engine/formation/face_walk.hpp"

#include <random>

#include "engine/formation/dangles.hpp"
#include "engine/formation/face_attributes.hpp"
#include "engine/formation/hole_assignment.hpp"
#include "engine/formation/island_pass.hpp"
#include "engine/formation/leaving.hpp"
#include "support/engine.hpp"

namespace {

using lines = std::vector<std::vector<test_point>>;

// The ring runs clockwise from its lower left corner, so its inside is on the right of the chain.
// Tests rely on both: they find a ring by that first corner and read polyl as the outside and
// polyr as the face.
std::vector<test_point> rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

// The lines as paths, in the order of their left ends, with their rings walked and the holes assigned.
struct graph {
    gx_te_rules rules;
    owned_chain_list chains;
    polygon_list polygons;

    explicit graph(const lines& paths) {
        // The steps build on each other: gx_te_leaving links the chain ends at each node, the walk
        // follows those links to form the polygons and gathers negatives, and gx_te_neg_in_pos
        // then uses these to set which face each outer ring lies in.
        std::vector<gx_te_chain> loose;
        for (const auto& path : paths) loose.push_back(chain_of(chain_type::path, path));
        chains = linked_list_of(loose);
        gx_te_rules_init(&rules);
        rules.stats.max_dim = GX_TE_TOPOLOGY_SURFACE;
        EXPECT_TRUE(gx_te_leaving(chains.get(), rules));

        region_index regions(chains.get());
        scratch_list<int32_t> negatives;
        face_walk walk(regions, rules, polygons, negatives);
        EXPECT_TRUE(gx_te_walk_form(walk));
        EXPECT_TRUE(gx_te_neg_in_pos(polygons.get(), negatives.span(), chains.get()));
    }

    // Returns the first match in list order. Some chain must have the point at that index, and
    // each chain looked at before it must have that many vertices.
    gx_te_chain& chain_with(size_t vertex, test_point p) {
        return *std::ranges::find_if(
            chains, [&](const gx_te_chain& chain) { return same_xy(coords_of(chain)[vertex], xy(p.x, p.y)); });
    }

    // The area of the face round the clockwise ring that starts at the point.
    double area_round(test_point start) { return polygons[polygons[chain_with(0, start).polyl].inside].area; }
};

// The area held by the outside polygon, so area_round gives this for a ring that no face
// surrounds.
constexpr double unbounded = std::numeric_limits<double>::max();

// A negative id names the end at a chain's first vertex and a positive id the end at its last. The
// arm to 1 0 therefore has in el the negated id of the arm to 0 1, the next one counterclockwise,
// while its free end, alone at its node, links back to itself through lr. Starts that are 5e-11
// off must be moved onto 0 0 for the four arms to meet.
TEST(NodeOrder, EndsFollowEachOtherCounterClockwise) {
    graph star({{{0, 0}, {1, 0}}, {{0, 5e-11}, {0, 1}}, {{5e-11, 0}, {-1, 0}}, {{0, 0}, {0, -1}}});
    const test_point tips[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (size_t i = 0; i < 4; ++i) {
        const gx_te_chain& arm = star.chain_with(1, tips[i]);
        EXPECT_EQ(arm.el, -star.chain_with(1, tips[(i + 1) % 4]).id);
        EXPECT_EQ(arm.lr, arm.id);
        EXPECT_EQ(coords_text(coords_of(arm).front()), "0 0");
    }
}

// In the second case the last arm leaves its own start with slope -2.5 / 3, about -0.83, which is
// below the second arm's -0.5. Once its start is moved to the origin the slope is -1 / 3, above
// -0.5. Sorting before the move would therefore swap the two.
TEST(NodeOrder, EndsAreOrderedExactlyRoundTheNodeTheyAreSnappedOnto) {
    // The arms leave the origin; each case lists them counterclockwise by their tips.
    const struct {
        const char* what;
        lines arms;
    } cases[] = {
        // Taken as slopes, the first two directions round to one value.
        {"directions closer than their slopes' rounding",
         {{{0, 0}, {3.5 + 0x1p-51, 1}, {4, 0}}, {{0, 0}, {3.5, 1}, {4, 2}}, {{0, 0}, {0, 1}}}},
        // Seen from where it started, the last arm would leave below the second; from the node it leaves above it.
        {"an end that moves onto the node",
         {{{0, 0}, {1, 0}}, {{0, 0}, {1, -0.5}}, {{0, 1.5e-10}, {3e-10, -1e-10}, {1, -0.1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Out of turn, so that the order cannot come from the input's.
        lines listed = c.arms;
        std::swap(listed[0], listed[1]);
        graph star(listed);
        // Looks an arm up by its tip, because the arms differ in their number of vertices. The
        // test for empty comes first, since back() needs at least one vertex.
        const auto arm_to = [&](const test_point& tip) -> const gx_te_chain& {
            return *std::ranges::find_if(star.chains, [&](const gx_te_chain& chain) {
                return !coords_of(chain).empty() && same_xy(coords_of(chain).back(), xy(tip.x, tip.y));
            });
        };
        for (size_t i = 0; i < c.arms.size(); ++i) {
            const gx_te_chain& arm = arm_to(c.arms[i].back());
            EXPECT_EQ(arm.el, -arm_to(c.arms[(i + 1) % c.arms.size()].back()).id) << "arm " << i;
            EXPECT_EQ(coords_text(coords_of(arm).front()), "0 0");
        }
    }
}

TEST(FaceWalk, ASquareHasAFaceAndAnOutside) {
    graph square({rectangle(0, 0, 1, 1)});
    ASSERT_EQ(square.polygons.size(), 5u);
    // The chain runs clockwise, so the outside is on its left and the face on its right. The same
    // edges give area -1 when walked as the outer ring and 1 as the face.
    const gx_te_poly &outside = square.polygons[square.chains[1].polyl],
                     &face = square.polygons[square.chains[1].polyr];
    EXPECT_EQ(outside.area, -1);
    EXPECT_EQ(outside.inside, outside_poly);
    EXPECT_EQ(face.area, 1);
    EXPECT_TRUE(is_closed(face));
}

// The ray that places a hole starts at the first of the ring's points with the largest x; a box that already reaches
// as far keeps the ray it had.
TEST(FaceWalk, ARingsBoxKeepsTheFirstPointOfLargestX) {
    // In the first case x = 2 occurs at y = 5 and again at y = 7, and the first one, 5, is kept.
    // In the third the points only equal the box's xmax of 0, so yxmax stays although ymax grows
    // to 9; in the fourth x = 1 goes beyond it and yxmax becomes 8.
    const gx_te_poly fresh;
    gx_te_poly reaching;
    reaching.mer = {-5, -5, VXGEO_ZNULL, 0, 5, VXGEO_ZNULL};
    // This lies outside the box's own y range of -5 to 5, so a kept value cannot be mistaken for
    // one taken from the box or the points.
    reaching.yxmax = -6;
    const struct {
        gx_te_poly before;
        std::vector<st_coord> points;
        double xmin, ymin, xmax, ymax, yxmax;
    } cases[] = {
        {fresh, {{0, 0, 0}, {2, 5, 0}, {1, -1, 0}, {2, 7, 0}, {0, 0, 0}}, 0, -1, 2, 7, 5},
        {fresh, {{0, 3, 0}, {-1, 1, 0}, {0, 4, 0}}, -1, 1, 0, 4, 3},
        {reaching, {{-2, 9, 0}, {0, 8, 0}}, -5, -5, 0, 9, -6},
        {reaching, {{-7, 2, 0}, {1, 8, 0}, {1, 3, 0}}, -7, -5, 1, 8, 8},
    };
    for (const auto& c : cases) {
        gx_te_poly ring = c.before;
        gx_te_adjust_coord_info(ring, c.points);
        EXPECT_EQ(ring.mer.xmin, c.xmin);
        EXPECT_EQ(ring.mer.ymin, c.ymin);
        EXPECT_EQ(ring.mer.xmax, c.xmax);
        EXPECT_EQ(ring.mer.ymax, c.ymax);
        EXPECT_EQ(ring.yxmax, c.yxmax);
    }
}

// The single ring goes along the line and back, so each edge must cancel exactly. The coordinates
// have no exact binary form, which would let a sum that rounds differently on the way back show up
// as a nonzero area.
TEST(FaceWalk, ALoneLineEnclosesExactlyNothingAndReportsItsEnds) {
    graph line({{{0, 0}, {0.1, 0.1}, {0.3, 0.6}}});
    const gx_te_poly& ring = line.polygons.back();
    EXPECT_EQ(ring.area, 0);
    EXPECT_EQ(ring.count, 1);
    EXPECT_FALSE(is_closed(ring));
    EXPECT_EQ(line.rules.stats.eafs_outputs, 2u);
}

// A ring of chains that meet only at their ends cannot cross itself unless it comes back to a node.
TEST(FaceWalk, ARingIsSimpleWhereItPassesNoNodeTwice) {
    const struct {
        const char* what;
        lines paths;
        std::vector<std::pair<double, bool>> rings;  // area and whether simple, by area
    } cases[] = {
        {"squares that share a corner",
         {{{0, 0}, {0, 1}, {1, 1}}, {{1, 1}, {1, 0}, {0, 0}}, rectangle(1, 1, 2, 2)},
         {{-2, false}, {1, true}, {1, true}}},
        {"a square with a line into it", {rectangle(0, 0, 2, 2), {{0, 0}, {1, 1}}}, {{-4, true}, {4, false}}},
        {"a square split by a line",
         {{{0, 0}, {0, 2}, {2, 2}}, {{2, 2}, {2, 0}, {0, 0}}, {{0, 0}, {2, 2}}},
         {{-4, true}, {2, true}, {2, true}}},
    };
    // In the first case the outer ring goes round both squares and passes 1 1 twice, so it is not
    // simple, while each face is. In the second the face's ring returns to 0 0 after following the
    // line in and out; the outer ring does not see that line and stays simple. In the third, each
    // ring passes both nodes just once.
    for (const auto& c : cases) {
        graph walked(c.paths);
        std::vector<std::pair<double, bool>> rings;
        for (const gx_te_poly& ring : walked.polygons.span().subspan(first_walked_poly)) {
            std::vector<gx_te_walk_item> steps;
            ASSERT_TRUE(walk_ring(ring, walked.chains.get(), [&](const gx_te_walk_item& step) {
                steps.push_back(step);
                return true;
            }));
            rings.emplace_back(ring.area, passes_each_node_once(steps, walked.rules));
        }
        // The order in which rings are walked is not part of what is tested, so they are compared
        // by area.
        std::ranges::sort(rings);
        EXPECT_EQ(rings, c.rings) << c.what;
    }
}

TEST(HoleAssignment, RaysThroughVerticesAndAcrossHugeExtents) {
    // The ray leaves the left triangle at -1 0 towards larger x and meets the other triangle only
    // at its lowest vertex, 0.1 0. Touching a tip must not count as being inside.
    graph tip({{{0, 1}, {0.4, 1}, {0.1, 0}, {0, 1}}, {{-2, 0.5}, {-1, 0}, {-2, -0.5}, {-2, 0.5}}});
    EXPECT_EQ(tip.area_round({-2, 0.5}), unbounded);

    // The ray passes so near the tip of a thin wedge that both its edges give the same x.
    graph wedge({rectangle(0, 0.5, 1, 1), {{4, 1 - 1e-10}, {4 - 1e-9, 3}, {4, 3}, {4, 1 - 1e-10}}});
    EXPECT_EQ(wedge.area_round({0, 0.5}), unbounded);

    // The ray of the first small square starts at 2 2 and runs along the top edge of the second
    // before it reaches x = 9. Both squares must still be placed in the big one, whose area stays
    // 81 with its holes. The square at 1e11 stretches the extent until the others are tiny within
    // it.
    graph far_apart(
        {rectangle(0, 0, 9, 9), rectangle(1, 1, 2, 2), rectangle(3, 1, 4, 2), rectangle(1e11, 0, 1e11 + 1, 1)});
    EXPECT_EQ(far_apart.area_round({1, 1}), 81);
    EXPECT_EQ(far_apart.area_round({3, 1}), 81);
    EXPECT_EQ(far_apart.area_round({0, 0}), unbounded);
}

TEST(HoleAssignment, ARayMeetsTheNearerOfTwoEdgesThatLeaveOneVertexAlmostInLine) {
    // Rounded, the x of the two edges at the height of the far vertex put the nearer one second.
    const vector_2d apex{0, 0}, near{549.2499626267648, 703.3377213035659}, far{549.2499626267651, 703.3377213035661};
    // The second edge is given from its far end to the apex, so the comparison must not depend on
    // the direction in which an edge is stored.
    const adgvec2 nearer{apex, near, 1, 2, {}, {}}, further{far, apex, 3, 4, {}, {}};
    // The best hit is carried from one call to the next, so the nearer edge has to win both when
    // it is there already and when it comes second.
    for (const bool nearer_first : {true, false}) {
        ray_hit best;
        for (const adgvec2* segment : nearer_first ? std::array{&nearer, &further} : std::array{&further, &nearer}) {
            gx_te_ray_test_segment(*segment, {-1, 350}, best);
        }
        EXPECT_EQ(best.segment, &nearer) << nearer_first;
    }
}

TEST(HoleAssignment, EveryRingLiesInTheSmallestFaceRoundIt) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<box2d> boxes;
    // Strict on all four sides, so a box does not hold itself and boxes that share an edge are not
    // nested.
    const auto holds = [](const box2d& a, const box2d& b) {
        return a.xmin < b.xmin && a.ymin < b.ymin && a.xmax > b.xmax && a.ymax > b.ymax;
    };
    for (int attempt = 0; attempt < 3000; ++attempt) {
        // The first size is 0.5, and later ones may shrink to about 0.5 / 750, so that new boxes
        // still fit inside or between earlier ones. Widths are a thousand times the heights, which
        // makes rays to the right pass many edges.
        const double x = 1000 * unit(random), y = unit(random), size = 0.5 / (1 + attempt * unit(random) / 4);
        const box2d box{x, y, x + 1000 * size, y + size};
        // Boxes that meet without one holding the other are rejected. Those that remain are apart
        // or strictly nested, so no noding is needed and the smallest box around each is well
        // defined.
        const auto crosses = [&](const box2d& b) { return boxes_meet(b, box) && !holds(b, box) && !holds(box, b); };
        if (std::ranges::none_of(boxes, crosses)) boxes.push_back(box);
    }
    lines rings;
    for (const box2d& b : boxes) rings.push_back(rectangle(b.xmin, b.ymin, b.xmax, b.ymax));
    graph nested(rings);
    for (const box2d& b : boxes) {
        // A box that no other holds keeps this value, and area_round gives the same one, so the
        // ratio below is still 1.
        double smallest = unbounded;
        for (const box2d& other : boxes) {
            if (holds(other, b)) smallest = std::min(smallest, (other.xmax - other.xmin) * (other.ymax - other.ymin));
        }
        ASSERT_NEAR(nested.area_round({b.xmin, b.ymin}) / smallest, 1, 1e-9);
    }
}

// The right side of each clockwise square is the face just inside it. Counting from the outermost
// as 0, levels 0 and 2 are kept and 1 and 3 are discarded, which leaves alternate bands as polygon
// and hole.
TEST(IslandPass, EveryOtherLevelIsDiscarded) {
    graph target({rectangle(0, 0, 9, 9), rectangle(1, 1, 8, 8), rectangle(2, 2, 7, 7), rectangle(3, 3, 6, 6)});
    ASSERT_TRUE(gx_te_island_pass(target.polygons.get(), target.chains.get()));
    for (const int level : {0, 1, 2, 3}) {
        const double corner = level;
        EXPECT_EQ(target.polygons[target.chain_with(0, {corner, corner}).polyr].discard, level % 2 == 1);
    }
}

// Three tails hang outside the square and meet at -1 -1, so after pruning they are found as a ring
// in the island list of the outside polygon. A walk round a dangling line would normally pass it
// on the way out and again on the way back; here each must appear once. The names are sorted
// because the ring's starting chain does not matter.
TEST(Dangles, APrunedRingPassesEachTailOnce) {
    graph kite({rectangle(0, 0, 1, 1), {{0, 0}, {-1, -1}}, {{-2, -1}, {-1, -1}}, {{-1, -1}, {-1, -2}}});
    ASSERT_TRUE(gx_te_prune_dangles(kite.polygons.get(), kite.chains.get()));
    const gx_te_poly& tails = kite.polygons[kite.polygons[outside_poly].island_list];
    EXPECT_GT(tails.area, 0);
    std::vector<std::string> passed;
    ASSERT_TRUE(walk_ring(tails, kite.chains.get(), [&](const gx_te_walk_item& step) {
        passed.push_back(coords_text(*step.chain));
        return true;
    }));
    std::ranges::sort(passed);
    EXPECT_EQ(passed, (std::vector<std::string>{"-1 -1, -1 -2", "-2 -1, -1 -1", "0 0, -1 -1"}));
}

// The pushed pairs are 0 0, 1 1, 0 2 and 1 3. Two have key 0, and the search must return the
// newer, of depth 2. Unlinking it from the middle leaves 3, 1, 0 to be popped newest first, after
// which a pop gives no value.
TEST(Que, FindsTheNewestMatchAndKeepsTheOrderOfTheRest) {
    gx_te_que que = gx_te_que_create();
    for (const int32_t depth : {0, 1, 2, 3}) ASSERT_TRUE(gx_te_que_push(gx_te_que_node_pair(depth % 2, depth), que));
    EXPECT_EQ(gx_te_que_find(que, gx_te_que_node_int(7), gx_te_que_pair_compare), nullptr);
    EXPECT_EQ(gx_te_que_unlink(que, gx_te_que_find(que, gx_te_que_node_int(0), gx_te_que_pair_compare)).depth, 2);
    for (const int32_t depth : {3, 1, 0}) EXPECT_EQ(gx_te_que_pop(que).value().depth, depth);
    EXPECT_FALSE(gx_te_que_pop(que));
}

}  // namespace
