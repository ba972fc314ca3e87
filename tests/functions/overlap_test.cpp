// Overlap and containment: hard cases by hand, and random grid shapes against exact integer arithmetic.
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/edge_index.hpp"
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/vxgeo.h"

namespace {

using prepared_predicate = int (*)(spatialobject*, vxgeo_so_state*, spatialobject*, vxgeo_so_state*, int*);
using owned_state = std::unique_ptr<vxgeo_so_state, decltype(&vxgeo_so_state_drop)>;

// The deleter hands the state back to the library when the owner goes out of scope. Each state
// must be passed together with the geometry it was created from, as a state given with another
// geometry is refused.
owned_state state_for(const owned_geometry& geometry) {
    return {vxgeo_so_state_create(geometry.get()), vxgeo_so_state_drop};
}

// The answer without states, which must also be the answer with them, before and after their trees are built.
int ask(prepared_predicate predicate, owned_geometry& a, owned_geometry& b) {
    // If a predicate returned 1 without writing an answer, -9 would come back to the caller and
    // match none of its expected values.
    int plain = -9;
    EXPECT_EQ(predicate(a.get(), nullptr, b.get(), nullptr, &plain), 1);
    // Both states are new for each question and then shared by all six rounds, so whatever one
    // round stores in them is used by the next.
    const owned_state state_a = state_for(a), state_b = state_for(b);
    for (int round = 0; round < 6; ++round) {
        int prepared = -9;
        EXPECT_EQ(predicate(a.get(), state_a.get(), b.get(), state_b.get(), &prepared), 1);
        EXPECT_EQ(prepared, plain);
    }
    // The loop has only shown that the answers agree. Whether they are right is left to the
    // caller, which compares this one with its expected value.
    return plain;
}

// The notch is open at the top, from x 6 to 8 and y 2 to 6. A line at y 4 crosses the gap and is
// not contained, while one at y 2 runs along the notch's floor and is.
const char* const notched = "Polygon(0 0, 10 0, 10 6, 8 6, 8 2, 6 2, 6 6, 0 6, 0 0)";
const char* const holed = "Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Box(4 4, 6 6))";
// Nothing joins x 1 to x 9, so a box in the gap must not overlap the path, although it lies within
// the path's envelope.
const char* const broken_path = "Path(LIST{Line(0 0, 1 0), Line(9 0, 10 0)})";

// Touching counts as overlap, and a boundary belongs to its shape, including the edge of a hole. A
// point 0.00000000005 outside a box still counts as on it, but one 0.0000000003 outside does not.
// A line across two adjoining boxes is not contained, because neither box covers it alone. A box
// that exactly fills a hole overlaps along the edge but is not contained.
TEST(OverlapAndContainment, HardCases) {
    const struct {
        const char *a, *b;
        int overlaps, contained;
    } cases[] = {
        {"Point(4 5)", holed, 1, 1},
        {"Point(5 5)", holed, 0, 0},
        {"Point(-0.00000000005 0)", "Box(0 0, 1 1)", 1, 1},
        {"Point(-0.0000000003 0)", "Box(0 0, 1 1)", 0, 0},
        {"Point(1 1 5)", "Point(1 1 6)", 0, 0},
        {"Line(0 4, 9 4)", notched, 1, 0},
        {"Line(0 6, 10 6)", notched, 1, 0},
        {"Line(0 2, 10 2)", notched, 1, 1},
        {"Line(4 5, 10 5)", holed, 1, 0},
        {"Line(4 4, 6 4)", holed, 1, 1},
        {"Line(1 0, 3 0)", "Line(2 0, 4 0, 4 4, 0 4, 0 0, 2 0)", 1, 1},
        {"Line(0 0, 2 2, 2 0, 0 2)", "Line(0 0, 2 2, 2 0, 0 2)", 1, 1},
        {"Line(500000 4000000, 500003 4000001)", "Line(500003 4000001, 500004 4000001)", 1, 0},
        {"Line(0.5 0.5, 1.5 0.5)", "LIST{Box(0 0, 1 1), Box(1 0, 2 1)}", 1, 0},
        {broken_path, "Box(4 -1, 6 1)", 0, 0},
        {broken_path, "Box(8 -1, 11 1)", 1, 0},
        {broken_path, "Polygon(Line(-1 -2, 11 -2, 11 2, -1 2, -1 -2), Box(4 -1, 6 1))", 1, 1},
        {"Box(0 3, 9 5)", notched, 1, 0},
        {"Box(4 4, 6 6)", holed, 1, 0},
        {"Box(3 3, 7 7)", holed, 1, 0},
        {"Box(0 0, 10 10)", holed, 1, 0},
        {"Polygon(Line(1 1, 9 1, 9 9, 1 9, 1 1), Box(3 3, 7 7))", holed, 1, 1},
        {"Box(4.5 4.5, 5.5 5.5)", holed, 0, 0},
        {"Box(0 2, 5 3)", "Box(2 0, 3 5)", 1, 0},
        {holed, holed, 1, 1},
        {"CircularArc(1 0, 0 1, -1 0)", "Polygon(Circle(0, 0, 2))", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " against " + c.b);
        owned_geometry a = geometry_from(c.a), b = geometry_from(c.b);
        EXPECT_EQ(ask(pred_overlaps_wstate, a, b), c.overlaps);
        // Each relation is also asked from the other side: outside must be the negation of
        // overlap, and contains the converse of contained by, with the arguments exchanged.
        EXPECT_EQ(ask(pred_outside_wstate, b, a), !c.overlaps);
        EXPECT_EQ(ask(pred_contained_by_wstate, a, b), c.contained);
        EXPECT_EQ(ask(pred_contains_wstate, b, a), c.contained);
    }
}

struct grid_point {
    int64_t x, y;
    bool operator==(const grid_point&) const = default;
};
using grid_line = std::vector<grid_point>;

// Twice the signed area of the triangle: positive when c lies left of the direction from a to b,
// zero when the three are in line. For (0,0), (2,0), (1,1) it is 2 * 1 - 0 * 1 = 2.
int64_t turn(grid_point a, grid_point b, grid_point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Counts the edges crossed by a ray towards greater x, with an odd count meaning inside; points on
// the ring count as covered. The ring must repeat its first point at the end, as the closing edge
// is not added here.
bool ring_covers(const grid_line& ring, grid_point p) {
    bool inside = false;
    for (size_t i = 1; i < ring.size(); ++i) {
        const grid_point a = ring[i - 1], b = ring[i];
        // When p is in line with the edge, the dot product of the vectors to both ends tells
        // whether it lies between them. On the edge (0,0) to (2,0), p = (1,0) gives -1 and is on
        // it, while p = (3,0) gives 3 and is not.
        if (turn(a, b, p) == 0 && (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y) <= 0) return true;
        // Comparing with a strict > at both ends means a vertex level with p is not counted twice
        // where the ring passes through it, and horizontal edges are skipped. The turn test keeps
        // only edges to the right of p.
        if ((a.y > p.y) != (b.y > p.y) && (turn(a, b, p) > 0) == (b.y > a.y)) inside = !inside;
    }
    return inside;
}

// Whether the ring covers any and all of the segment, judged exactly at each crossing and midway between them.
std::pair<bool, bool> ring_covers_segment(const grid_line& ring, grid_point from, grid_point to) {
    using fraction = std::pair<int64_t, int64_t>;
    // Positions along the segment as numerator and denominator, starting with its two ends, 0/1
    // and 1/1. Denominators stay positive.
    std::vector<fraction> cuts{{0, 1}, {1, 1}};
    for (size_t i = 1; i < ring.size(); ++i) {
        const int64_t before = turn(ring[i - 1], ring[i], from), after = turn(ring[i - 1], ring[i], to);
        // The ends lie on opposite sides of the edge's line, which is met at this fraction of the
        // way: 3 before and -1 after give 3/4. The line may be met beyond the edge itself, which
        // merely adds a sample point.
        if (before * after < 0) cuts.push_back({std::abs(before), std::abs(before - after)});
    }
    bool any = false, all = true;
    for (const auto& [p, q] : cuts) {
        // Pairing a cut with itself yields the cut, and pairing neighbours yields the midpoint
        // between them. Coverage cannot change between neighbouring cuts, so these samples decide
        // the whole segment.
        for (const auto& [r, s] : cuts) {
            const int64_t part = p * s + r * q, whole = 2 * q * s;
            grid_line scaled;
            // Multiplying the ring by the denominator, instead of dividing the sample point, keeps
            // everything in integers. For 1/4 and 1/2, part is 6 and whole is 16, which stands for
            // 3/8.
            for (const grid_point v : ring) scaled.push_back({(v.x - from.x) * whole, (v.y - from.y) * whole});
            const bool covered = ring_covers(scaled, {(to.x - from.x) * part, (to.y - from.y) * part});
            any |= covered;
            all &= covered;
        }
    }
    return {any, all};
}

// The shift enters only here, in the text given to the library, so the exact reference calculation
// keeps working with small numbers. The line must have at least one point, since the first one
// brings the opening bracket.
owned_geometry grid_geometry(const char* constructor, const grid_line& line, grid_point shift) {
    std::string text;
    for (const grid_point p : line) {
        text += (text.empty() ? "(" : ", ") + std::to_string(p.x + shift.x) + " " + std::to_string(p.y + shift.y);
    }
    return geometry_from(constructor + text + ")");
}

TEST(OverlapAndContainment, AgreeWithExactArithmeticAlsoAtMapCoordinates) {
    // The standard fixes this generator's output for a given seed, whereas its distributions may
    // differ between implementations, so the remainder is taken by hand to get the same shapes
    // everywhere.
    std::mt19937 random(1);
    // The cast comes before the addition so that a negative `low` is not added in unsigned
    // arithmetic. For -3 to 3 the remainder is 0 to 6.
    const auto between = [&](int low, int high) { return low + static_cast<int64_t>(random() % (high - low + 1u)); };
    // The directions go once round the origin in order, so whatever reach each one gets, the ring
    // does not cross itself.
    constexpr grid_point compass[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int round = 0; round < 400; ++round) {
        grid_line star;
        for (const grid_point way : compass) {
            const int64_t reach = between(1, 4);
            star.push_back({way.x * reach, way.y * reach});
        }
        star.push_back(star.front());
        grid_line triangle(3);
        for (grid_point& p : triangle) p = {between(-3, 3), between(-3, 3)};
        // A triangle whose corners are in line has no area and would not be a usable polygon.
        if (turn(triangle[0], triangle[1], triangle[2]) == 0) continue;
        triangle.push_back(triangle.front());

        const auto [any, all] = ring_covers_segment(star, triangle[0], triangle[1]);
        // The star has no holes, so it contains the triangle exactly when it covers all three
        // sides.
        const bool holds_triangle = all && ring_covers_segment(star, triangle[1], triangle[2]).second &&
                                    ring_covers_segment(star, triangle[2], triangle[0]).second;
        // Moving both shapes together must not change any answer, though the larger coordinates
        // leave fewer digits for the fraction in floating point.
        for (const grid_point shift : {grid_point{0, 0}, {500000, 4000000}}) {
            SCOPED_TRACE(round);
            owned_geometry container = grid_geometry("Polygon", star, shift);
            owned_geometry polygon = grid_geometry("Polygon", triangle, shift);
            owned_geometry line = grid_geometry("Line", {triangle[0], triangle[1]}, shift);
            EXPECT_EQ(ask(pred_overlaps_wstate, line, container), any);
            EXPECT_EQ(ask(pred_contained_by_wstate, line, container), all);
            EXPECT_EQ(ask(pred_contained_by_wstate, polygon, container), holds_triangle);
            for (owned_geometry* g : {&container, &polygon, &line}) EXPECT_EQ(ask(pred_contained_by_wstate, *g, *g), 1);
        }
    }
}

// A row of unit squares, every second one left out, moved along by `shift`.
owned_geometry row_of_squares(int count, double shift, double size) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Square i starts at 2i + shift, so a shift of 0.25 with size 0.5 lands inside the squares
        // of the plain row, and 1.25 lands in the gaps.
        const double x = 2 * i + shift;
        text += (i ? ", Box(" : "LIST{Box(") + std::to_string(x) + " 0, " + std::to_string(x + size) + " 1)";
    }
    return geometry_from(text + "}");
}

TEST(OverlapAndContainment, ManyPrimitivesArePairedThroughTheirEnvelopes) {
    owned_geometry squares = row_of_squares(60, 0, 1);
    owned_geometry within = row_of_squares(60, 0.25, 0.5), between = row_of_squares(60, 1.25, 0.5);
    // The 61st square starts at 120.25, while the row of 60 ends at 119. This single square
    // without a partner must spoil containment but not overlap.
    owned_geometry one_too_many = row_of_squares(61, 0.25, 0.5);
    EXPECT_EQ(ask(pred_contained_by_wstate, within, squares), 1);
    EXPECT_EQ(ask(pred_contained_by_wstate, one_too_many, squares), 0);
    EXPECT_EQ(ask(pred_overlaps_wstate, one_too_many, squares), 1);
    EXPECT_EQ(ask(pred_overlaps_wstate, between, squares), 0);
}

// Each point's ray passes many teeth and holes, which the search takes by whole stretches or not at all.
TEST(OverlapAndContainment, PointsAreLocatedAmongTheTeethAndHolesOfAComb) {
    constexpr int teeth = 60;
    std::ostringstream exterior, holes;
    // Each tooth is 6 wide and 6 high and is followed by a gap of 2. Its hole runs from 2 to 4 in
    // both directions, measured from the tooth's lower left corner.
    for (int x = 0; x < 8 * teeth; x += 8) {
        exterior << x << " 0, " << x << " 6, " << x + 6 << " 6, " << x + 6 << " 0, ";
        holes << (x ? ", " : "") << "Box(" << x + 2 << " 2, " << x + 4 << " 4)";
    }
    owned_geometry comb =
        geometry_from("Polygon(Line(" + exterior.str() + "500 0, 500 -2, 0 -2, 0 0), LIST{" + holes.str() + "})");
    const owned_state state = state_for(comb);
    for (int x = 0; x < 8 * teeth; ++x) {
        for (int y = -1; y <= 7; ++y) {
            owned_geometry point = geometry_from("Point(" + std::to_string(x) + " " + std::to_string(y) + ")");
            // Up to y 0 the point is on the spine. Above that, x % 8 == 7 is the only whole number
            // strictly inside a gap, and (3, 3) is the only grid point strictly inside a hole,
            // because edges count as covered.
            const bool covered = y <= 0 || (y <= 6 && x % 8 != 7 && !(x % 8 == 3 && y == 3));
            int result = -9;
            ASSERT_EQ(pred_overlaps_wstate(comb.get(), state.get(), point.get(), nullptr, &result), 1);
            ASSERT_EQ(result, covered) << x << " " << y;
        }
    }
}

TEST(PreparedState, SurvivesTheReversalOfARingAndIsRefusedForAnotherGeometry) {
    owned_geometry square = geometry_from("Polygon(0 0, 4 0, 4 4, 0 4, 0 0)"), point = geometry_from("Point(2 2)");
    const owned_state state = state_for(square);
    int result = 0;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(pred_overlaps_wstate(square.get(), state.get(), point.get(), nullptr, &result), 1);
        EXPECT_EQ(result, 1);
        // Its answer is ignored. The call matters for what it may do to the square between the
        // rounds, since the state made beforehand must still give the right answer in the second
        // round.
        pred_equals(square.get(), square.get(), &result);
    }
    // The state was made for a single polygon, so using it with this list must fail with a
    // reported code instead of giving an answer.
    owned_geometry two = geometry_from("LIST{Point(1 1), Point(2 2)}");
    EXPECT_EQ(reported_codes(
                  [&] { EXPECT_EQ(pred_overlaps_wstate(two.get(), state.get(), point.get(), nullptr, &result), 0); }),
              "UVX_1");
}

TEST(PreparedState, RemembersThatACoordinateIsNoNumber) {
    owned_geometry hostile = geometry_with("Polygon(0 0, 4 0, 99 4, 0 0)", 99, std::nan("")),
                   point = geometry_from("Point(1 1)");
    const owned_state state = state_for(hostile);
    int result = 0;
    // Both predicates share one state, so the second asks after the first has already used it. An
    // undetermined answer is not a failure: the call still returns 1.
    for (const prepared_predicate predicate : {pred_overlaps_wstate, pred_contains_wstate}) {
        EXPECT_EQ(predicate(hostile.get(), state.get(), point.get(), nullptr, &result), 1);
        EXPECT_EQ(result, VXGEO_UNDETERMINED);
    }
}

TEST(PointList, FlagsThePointsInOrOnThePolygon) {
    owned_geometry geometry = geometry_from(holed);
    st_polygon* const polygon = vxgeo_have_polygon(geometry.get());
    // In order: inside, in the hole, on the hole's edge, outside, and on an outer corner. Both
    // boundary points must be flagged.
    const st_point points[] = {{xy(1, 1)}, {xy(5, 5)}, {xy(6, 5)}, {xy(11, 4)}, {xy(10, 10)}};
    vxgeo_so_slot slot{};
    // With a count of 0 the point and flag arrays may be null, and the still empty slot is
    // accepted.
    EXPECT_EQ(pred_overlaps_pointlist_polygon_wstate(nullptr, nullptr, 0, polygon, 0, &slot), 1);
    for (vxgeo_so_slot* given : {&slot, static_cast<vxgeo_so_slot*>(nullptr)}) {
        // The flags start at 9 so that an entry left unwritten differs from both answers.
        std::array<int, 5> flags{9, 9, 9, 9, 9};
        EXPECT_EQ(pred_overlaps_pointlist_polygon_wstate(points, flags.data(), 5, polygon, 0, given), 1);
        EXPECT_EQ(flags, (std::array{1, 0, 1, 0, 1}));
    }
    clear_slot(slot);

    int flag;
    // A slot marked as a curve does not fit a polygon. It must be refused just like a negative
    // count, or a missing flag array when there is a point to flag.
    slot.kind = VXGEO_CURVE;
    EXPECT_EQ(reported_codes([&] {
                  EXPECT_EQ(pred_overlaps_pointlist_polygon_wstate(points, &flag, 1, polygon, 0, &slot), 0);
                  EXPECT_EQ(pred_overlaps_pointlist_polygon_wstate(points, &flag, -1, polygon, 0, nullptr), 0);
                  EXPECT_EQ(pred_overlaps_pointlist_polygon_wstate(points, nullptr, 1, polygon, 0, nullptr), 0);
              }),
              "UVX_1 UVX_1 UVX_1");
}

TEST(OverlapAndContainment, FailOrAnswerRightlyWhenMemoryRunsOut) {
    owned_geometry disc = geometry_from("Polygon(Circle(0, 0, 5))");
    for_each_failing_allocation([&] {
        const owned_state state = state_for(disc);
        int result = 0;
        // With memory failing, the call may either succeed with the right answer or return 0, and
        // the latter only if an allocation really failed. Should the state itself be null, its
        // owner skips the deleter and the predicate runs as if no state were given.
        if (pred_contained_by_wstate(disc.get(), nullptr, disc.get(), state.get(), &result)) {
            EXPECT_EQ(result, 1);
        } else {
            EXPECT_TRUE(allocation_has_failed());
        }
    });
}

}  // namespace
