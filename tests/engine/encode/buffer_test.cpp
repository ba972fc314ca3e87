/*
 * Runs the buffer operator on small inputs and checks mostly the area of what comes out, first
 * against values worked out by hand. Most tests build a buffer_run, add inputs, run it and only
 * then read its results, errors or statistics; buffer_area does all of that for a single input.
 * The second half tests membership instead: random_shapes makes inputs, signed_distance measures
 * sample points against them without the engine, and expect_true_buffer compares the two answers.
 * One generator supplies both shapes and sample points, so adding or moving a draw changes every
 * shape and point after it.
 */
#include <random>

#include "cogo/ring.hpp"
#include "cogo/segment.hpp"
#include "support/allocation.hpp"
#include "support/engine.hpp"

namespace {

using numbers = std::vector<int32_t>;

// The width goes into the rules of the whole run. A test that sets the width in an input's keys
// passes 0 here.
struct buffer_run : engine_run {
    explicit buffer_run(double width, uint32_t primary = GX_TE_BUFFER) : engine_run(primary) {
        rules.buffer.widths.width = width;
    }
};

// Also demands that no error was raised, so it does not suit inputs of which a part is refused.
// Its checks do not stop the caller: after a failed run the area is still returned.
double buffer_area(const std::string& input, double width) {
    buffer_run run(width);
    run.add(input);
    EXPECT_TRUE(run());
    EXPECT_EQ(run.errors, numbers{});
    return run.area();
}

// A regular polygon of n corners on a unit circle has the area n / 2 * sin(2 * pi / n); for 32
// that is about 3.1214. Other sizes scale it by the square of the radius.
const double unit_disc = 16 * std::sin(pi / 16);  // in 32 steps

TEST(Buffer, AreasKnownExactly) {
    const double four_corners = 38 * std::sin(pi / 38);  // in 76 steps
    // With width 1 a box of side 9 grows to 81 + 36 + four_corners, while a closed line round it
    // also leaves the inner 7 by 7 square open, hence the - 49. A hole of side 3 shrinks to 1 by 1
    // when the polygon grows, and takes 9 + 12 + four_corners when it shrinks. A circle is a curve
    // and not a disc: radius 2 with width 0.5 covers 2.5² - 1.5² = 4 unit discs. The last two rows
    // are one ring begun at different vertices.
    const struct {
        const char* input;
        double width, area;
    } cases[] = {
        {"Point(0 0)", 1, unit_disc},
        {"Point(0 0)", -1, unit_disc},
        {"Circle(0, 0, 2)", 0.5, 4 * unit_disc},
        {"Circle(0, 0, 2)", 2, 16 * unit_disc},
        {"Line(0 0, 10 0)", 1, 23.139582},
        {"Line(5 0, 0 0, 10 0)", -1, 23.139582},
        {"Line(0 0 1, 0 0 5, 10 0 5)", 1, 23.139582},
        {"Box(0 0, 2 2)", 1, 12 + four_corners},
        {"Box(0 0, 2 2)", -0.5, 1},
        {"Box(0 0, 2 2)", -1, 0},
        {"Box(0 0, 2 2)", -1.5, 0},
        {"Polygon(0 0, 12 0, 0 9, 0 0)", -3.5, 0},  // the inscribed circle has radius 3
        {"Line(4 0, 9 0, 9 9, 0 9, 0 0, 4 0)", 1, 81 + 36 + four_corners - 49},
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(3 3, 6 6))", 1, 81 + 36 + four_corners - 1},
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(3 3, 6 6))", -1, 49 - 21 - four_corners},
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Line(5 4, 14 4, 14 6))", 1, 81 + 36 + four_corners},  // open hole
        {"Polygon(0 4, 0 9, 4 9, 4 5, 4 9, 9 9, 9 0, 0 0, 0 4)", 1, 81 + 36 + four_corners},           // spike inside
        {"Polygon(0 0, 0 9, 4 9, 4 15, 4 9, 9 9, 9 0, 0 0)", -1, 49},                                  // spike outside
        {"Polygon(1 1, 0 3, 0 100, 100 100, 100 0, 3 0, 1 1)", -10, 6400},
        {"Polygon(0 3, 0 100, 100 100, 100 0, 3 0, 1 1, 0 3)", -10, 6400},
    };
    for (const auto& c : cases) EXPECT_NEAR(buffer_area(c.input, c.width), c.area, 2e-4) << c.input << ' ' << c.width;
}

// Length times twice the width, plus two half discs where the curve is open. The first string is
// two half circles of radius 1, 2 * pi long; the second closes on itself and so has no caps; the
// Bezier curve is a straight 3.
TEST(Buffer, CoversEveryArcOfAStringAndABezierCurve) {
    const double width = 0.1, caps = pi * square(width);
    EXPECT_NEAR(buffer_area("CircularArc(0 0, 1 1, 2 0, 3 -1, 4 0)", width), 4 * pi * width + caps, 1e-3);
    EXPECT_NEAR(buffer_area("CircularArc(1 0, 0 1, -1 0, 0 -1, 1 0)", width), 4 * pi * width, 1e-3);
    EXPECT_NEAR(buffer_area("PiecewiseBezier(0 0, 1 0, 2 0, 3 0)", width), 6 * width + caps, 1e-3);
}

// The ring crosses itself at (4, 4) and runs round its two triangles in opposite directions, so
// going by the sense of the ring would grow one and shrink the other.
TEST(Buffer, BothLoopsOfABowTieCount) {
    const char* const loops = "LIST{Polygon(0 0, 4 4, 0 8, 0 0), Polygon(8 0, 4 4, 8 8, 8 0)}";
    for (const double width : {0.5, -0.5}) {
        EXPECT_NEAR(buffer_area("Polygon(0 0, 8 8, 8 0, 0 8, 0 0)", width), buffer_area(loops, width), 1e-3);
    }
}

// Far from the origin, the two edges at a vertex that turns inwards by a hair, moved out by the width, pass for
// parallel. They still meet at a mitre, and no fold between them leaves the outline a flat loop to cut out.
TEST(Buffer, EdgesThatTurnInwardsByAHairMeetAtAMitre) {
    // The rest ends with the first vertex again, so it closes the ring both with and without the
    // vertex in question.
    const std::string before = "72.494720776250361 -8807.353128645942",
                      vertex = "71.962747648196796 -8809.9786857016388",
                      rest = "71.430457907807721 -8812.6058193038007, -35288 -32258, -23373 26553, " + before;
    buffer_run run(0.15);
    run.add("Polygon(" + before + ", " + vertex + ", " + rest + ")");
    ASSERT_TRUE(run());
    EXPECT_EQ(run.rules.stats.self_crossings, 0u);
    EXPECT_NEAR(run.area(), buffer_area("Polygon(" + before + ", " + rest + ")", 0.15), 1e-4);
}

// The walls of a slot a hair wider than twice the width move out to within that hair of each other, and its floor to
// a step no longer than the hair between two mitres. Such an outline is still searched, and cut where it meets itself.
TEST(Buffer, OutlineThatComesWithinAHairOfItselfIsCutThere) {
    // The slot is 2 wide and each wall moves by 1 - hair / 2, which leaves exactly the hair
    // between them.
    const double hair = 4e-9, width = 1 - hair / 2, four_corners = 38 * std::sin(pi / 38);
    buffer_run run(width);
    run.add("Polygon(0 0, 10 0, 10 10, 6 10, 6 4, 4 4, 4 10, 0 10, 0 0)");
    ASSERT_TRUE(run());
    EXPECT_GT(run.rules.stats.self_crossings, 0u);
    ASSERT_EQ(run.results.size(), 1u);
    // The box's zone, less what the corners at the mouth of the slot leave out above it.
    EXPECT_NEAR(run.area(), 100 + 40 * width + (four_corners - 2 + pi / 2) * square(width), 5e-3);
}

TEST(Buffer, OpenPathDoesNotFillItsLoop) {
    // The line crosses itself at (3, 0) and encloses a square of side 6. At width 1 the middle 4
    // by 4 of it stays uncovered, so filling the loop would add 16.
    const std::string lasso = "Line(0 0, 9 0, 9 6, 3 6, 3 -3)";
    EXPECT_DOUBLE_EQ(buffer_area("Path(LIST{" + lasso + "})", 1), buffer_area(lasso, 1));
}

TEST(Buffer, SeparateWidthsSweepAnEllipse) {
    // The ellipse reaches 2 along x and 1 along y. Swept along (6, 4) it adds twice sqrt((2 * 4)²
    // + (1 * 6)²) = 10, the 2 * 2 * 5 below.
    const std::pair<const char*, double> cases[] = {{"Point(0 0)", 2 * unit_disc},
                                                    {"Line(0 0, 6 4)", 2 * pi + 2 * 2 * 5}};
    for (const auto& [input, area] : cases) {
        buffer_run run(0);
        run.add(input).keys.buffer = {GX_TE_WIDTH_OF_INPUT, 0, 2, 1, 1, GX_TE_COGO_STROKE_BY_SWEEP};
        ASSERT_TRUE(run());
        EXPECT_NEAR(run.area(), area, 0.01);
        // The widths came with the input's keys and must not leave their mark on the rules of the
        // run.
        EXPECT_EQ(run.rules.buffer.widths.sided, 0u);
    }
}

TEST(Buffer, UnusableWidthsAreRaised) {
    buffer_run zero(0), negative(-1);
    zero.add("Point(0 0)");
    EXPECT_FALSE(zero());
    EXPECT_EQ(zero.errors, numbers{GX_TE_ERROR_BAD_BUFFER_WIDTH});

    // Without leave for negative widths the line is refused, but the box may still shrink, from
    // side 3 to side 1, and the run succeeds.
    negative.rules.buffer.negative_allowed = 0;
    negative.add("LIST{Line(0 0, 1 0), Box(0 0, 3 3)}");
    EXPECT_TRUE(negative());
    EXPECT_EQ(negative.errors, numbers{GX_TE_ERROR_INVALID_PRIMITIVE});
    EXPECT_NEAR(negative.area(), 1, 1e-9);
}

// Without the filter a box of side 0.8 would remain. A ring lost to the filter counts as an empty
// result and not as a failure.
TEST(Buffer, RingThatTheFiltersCollapseShrinksToNothing) {
    buffer_run run(-0.1);
    run.add("Box(0 0, 1 1)").keys.tol.bend_filter = 2;
    ASSERT_TRUE(run());
    EXPECT_EQ(run.area(), 0);
}

// The points lie 1 apart and their discs have radius 1, so neighbours overlap. Three inputs merge
// into one result that names a single parent; the split buffer keeps three whole discs, overlaps
// included.
TEST(Buffer, OverlappingPointsMergeUnderOneKeyUnlessSplit) {
    buffer_run merged(1), split(1, GX_TE_BUFFER_SPLIT), together(1);
    for (const char* point : {"Point(0 0)", "Point(1 0)", "Point(2 0)"}) {
        merged.add(point);
        split.add(point);
    }
    together.add("LIST{Point(0 0), Point(1 0), Point(2 0)}");
    ASSERT_TRUE(merged() && split() && together());
    EXPECT_NEAR(merged.area(), together.area(), 1e-9);
    ASSERT_EQ(merged.results.size(), 1u);
    EXPECT_EQ(merged.results[0].parents.size(), 1u);
    ASSERT_EQ(split.results.size(), 3u);
    EXPECT_NEAR(split.area(), 3 * unit_disc, 1e-9);
}

TEST(Buffer, FailsOrSucceedsWhicheverAllocationFails) {
    const char* const text =
        "LIST{Line(0 0, 4 0, 4 0.5, 0 2, 1 -3), Polygon(Line(9 0, 18 0, 18 9, 9 0), Box(15 2, 16 3))}";
    const double area = buffer_area(text, -1);
    // Built before allocations start to fail and shared by all the runs, so that only the engine's
    // own work is disturbed.
    owned_geometry input = geometry_from(text);
    for_each_failing_allocation([&] {
        buffer_run run(-1);
        if (!run.packs.append(make_pack(input.get(), 1, 0)) || !run()) return;
        EXPECT_NEAR(run.area(), area, 1e-9);
    });
}

// ---- Against the definition: a point is in the buffer when it is within the width of the input

bool covers(const spatialobject& geometry, const st_coord& point) {
    // Counts the rings round the point, shells and holes alike: one means inside, two means in a
    // hole. Two overlapping polygons would also make two, so the polygons of a geometry must not
    // overlap here.
    int rings = 0;
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (primitive.type != VXGEO_POLYGON) continue;
        for_each_path(primitive,
                      [&](st_path& ring) { return rings += ring_covers_point(vertices_of(ring), point), true; });
    }
    return rings % 2 == 1;
}

// Negative inside a polygon.
double signed_distance(const spatialobject& geometry, const st_coord& point) {
    // Stays infinite for a geometry without curves. Curves are measured along the straight
    // segments between their vertices, so the inputs must not hold arcs or splines.
    double least = infinity;
    for_each_curve(geometry, [&](st_curve& curve) {
        const std::span<const st_coord> line = vertices_of(curve);
        for (size_t i = 1; i < line.size(); ++i) {
            least = std::min(least, foot_on_segment(line[i - 1], line[i], point).distance);
        }
        return true;
    });
    return covers(geometry, point) ? -least : least;
}

// The seed is fixed, so a build draws the same shapes each time and a failure can be repeated.
class random_shapes {
public:
    // Scales 32 random bits to at least 0 and less than 1: half of the range of bits, between 0.1
    // and 3, gives 1.55.
    double between(double low, double high) { return low + (high - low) * std::ldexp(random_(), -32); }

    // Within about 10 of the origin. On the grid it runs over itself.
    std::string walk(int steps, double stride, bool on_grid) {
        std::vector<st_coord> points{xy(0, 0)};
        while (std::ssize(points) <= steps) {
            st_coord next = points.back() + vector_2d{between(-stride, stride), between(-stride, stride)};
            if (on_grid) next = xy(std::round(next.x), std::round(next.y));
            // A step that leaves the circle or, after rounding, goes nowhere is drawn again, so
            // the line always gets steps + 1 vertices and no segment without length.
            if (norm(next - points[0]) < 10 && !same_xy(next, points.back())) points.push_back(next);
        }
        return "Line(" + coords_text(points) + ")";
    }

    // The angle only grows from ray to ray, so with three rays or more the ring cannot cross
    // itself.
    std::string star(st_coord centre, int rays, double inner, double outer) {
        std::vector<st_coord> points;
        for (int i = 0; i < rays; ++i) {
            points.push_back(centre + between(inner, outer) * unit_vector_at(two_pi * i / rays));
        }
        points.push_back(points.front());
        return "Line(" + coords_text(points) + ")";
    }

    std::string tangle(size_t corners) {
        std::vector<st_coord> points;
        while (points.size() < corners) points.push_back({between(-10, 10), between(-10, 10), VXGEO_ZNULL});
        points.push_back(points.front());
        return "Polygon(" + coords_text(points) + ")";
    }

    // The lakes reach at most 4.5 + 2 = 6.5 from the origin, and the shore, even midway between
    // two rays, stays beyond 6.9. Neighbouring lakes are centred 4.5 apart and reach 2 each, so
    // nothing touches.
    std::string island_with_lakes() {
        std::string lakes;
        for (int i = 0; i < 6; ++i) {
            lakes += (i ? ", Polygon(" : "Polygon(") +
                     star(xy(0, 0) + 4.5 * unit_vector_at(two_pi * i / 6), 9, 0.1, 2) + ")";
        }
        return "Polygon(" + star(xy(0, 0), 40, 7, 11) + ", LIST{" + lakes + "})";
    }

private:
    std::mt19937 random_{1};
};

void expect_true_buffer(const std::string& input, double width, random_shapes& random) {
    SCOPED_TRACE(input + " by " + std::to_string(width));
    buffer_run run(width);
    run.add(input);
    ASSERT_TRUE(run());
    ASSERT_LE(run.results.size(), 1u);
    // The outline has chords for arcs, so points this close to the true edge may fall on either
    // side. At 76 steps to the circle a chord lies up to 0.00085 widths inside its arc.
    const double stroking_error = 0.002 * std::abs(width);
    for (int i = 0; i < 300; ++i) {
        const st_coord point = xy(random.between(-13, 13), random.between(-13, 13));
        // Below zero means in the buffer, for either sign of the width. With width -1, a point 3
        // deep gives -3 + 1 = -2 and stays; one only 0.5 deep gives 0.5 and goes.
        const double beyond = signed_distance(*run.inputs[0], point) - width;
        if (std::abs(beyond) < stroking_error) continue;
        // A polygon may shrink to nothing; then there is no result, and every point must lie
        // outside.
        ASSERT_EQ(!run.results.empty() && covers(*run.results[0].geometry, point), beyond < 0) << coords_text(point);
    }
}

TEST(Buffer, HoldsJustThePointsWithinTheWidth) {
    random_shapes random;
    // An assertion in the helper ends only the helper, so the loop itself has to look for
    // failures.
    for (int round = 0; round < 12 && !HasFailure(); ++round) {
        const double width = random.between(0.1, 3);
        expect_true_buffer(random.walk(30, 4, false), width, random);
        expect_true_buffer(random.walk(200, 0.2, false), width, random);
        // Widths of 0.5, 1 and 1.5 on whole coordinates make outlines that touch or coincide
        // exactly, beside segments that already lie on each other.
        expect_true_buffer(random.walk(30, 2, true), 0.5 * (1 + round % 3), random);
        for (const double sign : {1, -1}) {
            expect_true_buffer("Polygon(" + random.star(xy(0, 0), 5 + 10 * (round % 12), 2, 10) + ")", sign * width,
                               random);
            expect_true_buffer(random.island_with_lakes(), sign * width / 2, random);
            expect_true_buffer(random.tangle(9), sign * width / 3, random);
        }
    }
}

}  // namespace
