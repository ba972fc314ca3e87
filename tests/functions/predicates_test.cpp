// Relate, equality and the small predicates.
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/vxgeo.h"

namespace {

// The matrix as found by asking for every value of every cell; '?' where not exactly one fits.
std::string relate_matrix(const char* a_text, const char* b_text) {
    owned_geometry a = geometry_from(a_text), b = geometry_from(b_text);
    std::string matrix;
    // Each cell is asked about alone, with wildcards in the other eight, which makes 36 calls for
    // a matrix.
    for (size_t cell = 0; cell < 9; ++cell) {
        std::string fitting;
        for (const char value : {'F', '0', '1', '2'}) {
            std::string pattern(9, '*');
            pattern[cell] = value;
            int result = -9;
            // A call that fails adds no value, so it leads to '?' in that cell unless exactly one
            // other value fits.
            if (pred_relate(a.get(), b.get(), pattern.c_str(), &result) && result == 1) fitting += value;
        }
        matrix += fitting.size() == 1 ? fitting : "?";
    }
    return matrix;
}

// The rows of a matrix are the interior, boundary and exterior of a, the columns those of b, and
// each cell holds the dimension of the intersection or F for none. For boxes sharing an edge the
// middle cell is 1, and for boxes sharing a corner it is 0. A closed line has no boundary, so its
// middle row is FFF.
TEST(Relate, FindsEveryCell) {
    const struct {
        const char *a, *b, *matrix;
    } cases[] = {
        {"Box(0 0, 2 2)", "Box(1 1, 3 3)", "212101212"},
        {"Box(0 0, 1 1)", "Box(1 0, 2 1)", "FF2F11212"},
        {"Box(0 0, 1 1)", "Box(1 1, 2 2)", "FF2F01212"},
        {"Box(1 1, 2 2)", "Box(0 0, 3 3)", "2FF1FF212"},
        {"Box(0 0, 1 1)", "Box(0 0, 1 1)", "2FFF1FFF2"},
        {"Polygon(Box(0 0, 9 9), Box(1 1, 8 8))", "Box(2 2, 7 7)", "FF2FF1212"},  // in a hole
        {"Polygon(0 0, 10 6, 0 6, 10 0, 5 9, 0 0)", "Box(4.5 4.5, 5.5 5.5)",
         "FF2FF1212"},  // where a star's ring winds twice
        {"Line(0 0, 2 2)", "Line(0 2, 2 0)", "0F1FF0102"},
        {"Line(0 0, 2 0)", "Line(1 0, 1 1)", "F01FF0102"},
        {"Line(0 0, 1 1, 0 2, 0 0)", "Line(-1 0, 1 0)", "0F1FFF102"},
        {"Line(0 0, 3 0)", "Box(1 0, 2 1)", "F11FF0212"},
        {"Line(1 1, 3 1)", "Box(0 0, 2 2)", "1010F0212"},
        {"LIST{Line(0 1, 1 0), Line(1 0, 2 1)}", "Box(0 -1, 2 0)", "F01FF0212"},
        {"LIST{Box(5 5, 6 6), Line(0 0, 2 2)}", "Line(0 2, 2 0)", "0F2FF1102"},
        {"Circle(0, 0, 1)", "Line(1 -1, 1 1)", "0F1FFF102"},
        {"Circle(0, 0, 1)", "Point(0 1)", "0F1FFFFF2"},
        {"Polygon(Circle(0, 0, 1))", "Box(1 -1, 2 1)", "FF2F01212"},
        {"Polygon(Circle(0, 0, 2))", "Box(1 -1, 3 1)", "212101212"},
        {"Point(1 1)", "Line(0 0, 1 1, 2 0)", "0FFFFF102"},
        {"Point(1 0)", "Line(3 1, 0 1, 1 4, 2 4, 1 2, 2 4, 1 0)", "F0FFFF102"},
        {"Point(0 0)", "Box(0 0, 2 2)", "F0FFFF212"},
        {"Point(0 0)", "Line(0 0, 1 0)", "F0FFFF102"},
        {"Point(1 1)", "Box(0 0, 2 2)", "0FFFFF212"},
        {"Point(1 1)", "LIST{Point(1 1), Point(2 2)}", "0FFFFF0F2"},
    };
    for (const auto& c : cases) EXPECT_EQ(relate_matrix(c.a, c.b), c.matrix) << c.a << " with " << c.b;
}

TEST(Relate, ReadsThePatternBeforeItLooksAtTheInputs) {
    int result = -9;
    // One pattern is a cell short, one has a character that is not allowed, and one is null. The
    // geometries are null as well, yet the single code reported concerns the pattern.
    for (const char* pattern : {"T*F**F**", "T*F**F**X", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(pred_relate(nullptr, nullptr, pattern, &result), 0); }), "UVX_1");
    }
    owned_geometry inner = geometry_from("Box(1 1, 2 2)"), outer = geometry_from("Box(0 0, 3 3)");
    // Lower case letters are accepted, and "-1" is read as one cell meaning F, so these ten
    // characters describe nine cells. The true matrix is 2FF1FF212, which fits.
    EXPECT_EQ(pred_relate(inner.get(), outer.get(), "t*-1**f***", &result), 1);
    EXPECT_EQ(result, 1);
}

TEST(Relate, NeverDeniesATrueMatrixWhenMemoryRunsOut) {
    owned_geometry a = geometry_from("Box(0 0, 2 2)"), b = geometry_from("Line(1 1, 3 1)");
    for_each_failing_allocation([&] {
        int result = 0;
        // The pattern is the full matrix of this pair, so 0 would be a wrong answer. A failed call
        // or any non-zero result is allowed.
        EXPECT_TRUE(!pred_relate(a.get(), b.get(), "1020F1102", &result) || result != 0);
    });
}

// An answer of -1 means the question does not apply, as when one point has no z or a box is asked
// for its start. Equality ignores the order of a line's vertices but not how often each occurs. A
// ring may run the other way round but not start at another vertex, and the order within a list
// matters. Coordinates 0.00000000001 apart count as equal, while 0.000000001 is too far.
TEST(Predicates, OfTwoGeometries) {
    const struct {
        int (*predicate)(spatialobject*, spatialobject*, int*);
        const char *a, *b;
        int expected;
    } cases[] = {
        {pred_above, "Point(0 0 2)", "Point(5 5 1)", 1},
        {pred_above, "Point(0 0 0.0000000001)", "Point(0 0 0)", 0},
        {pred_level, "Point(0 0 0.0000000001)", "Point(0 0 0)", 1},
        {pred_below, "Point(0 0 1)", "Point(0 0 2)", 1},
        {pred_below, "Point(0 0)", "Point(0 0 2)", -1},
        {pred_at_start_of, "Point(0 0)", "Box(0 0, 1 1)", -1},
        {pred_equals, "Line(0 0, 1 1, 2 0)", "Line(0 0, 2 0, 1 1)", 1},
        {pred_equals, "Line(0 0, 0 1)", "Line(0 1, 0.00000000001 0)", 1},
        {pred_equals, "Line(0 0, 0 1)", "Line(0.000000001 0, 0 1)", 0},
        {pred_equals, "Line(0 0 0, 0 0 5)", "Line(0 0 5, 0 0 0)", 1},
        {pred_equals, "Line(0 0, 1 1, 1 1)", "Line(0 0, 0 0, 1 1)", 0},
        {pred_equals, "Polygon(0 0, 1 0, 0 1, 0 0)", "Polygon(0 0, 0 1, 1 0, 0 0)", 1},
        {pred_equals, "Polygon(0 0, 1 0, 0 1, 0 0)", "Polygon(1 0, 0 1, 0 0, 1 0)", 0},
        {pred_equals, "LIST{Point(0 0), Line(0 0, 1 1)}", "LIST{Line(0 0, 1 1), Point(0 0)}", 0},
        {pred_equals, "Point(1 2)", "Point(1 2 3)", 1},
        {pred_equals, "Polygon(Box(0 0, 9 9), Box(1 1, 2 2))", "Polygon(Box(0 0, 9 9), Box(1 1, 2 2))", 1},
        {pred_equals, "Polygon(Box(0 0, 9 9), Box(1 1, 2 2))", "Polygon(Box(0 0, 9 9), Box(1 1, 2 3))", 0},
        {pred_equals, "Empty", "Empty", 1},
        {pred_notequals, "Empty", "Point(0 0)", 1},
        {pred_adjacent_to, "Box(0 0, 1 1)", "Box(1 0, 2 1)", 1},
        {pred_adjacent_to, "Box(0 0, 2 2)", "Box(1 1, 3 3)", 0},
        {pred_cross, "Line(0 0, 2 2)", "Line(0 2, 2 0)", 1},
        {pred_cross, "Line(0 0, 2 0)", "Line(0 1, 2 1)", 0},
    };
    for (const auto& c : cases) {
        int result = -9;
        EXPECT_EQ(c.predicate(geometry_from(c.a).get(), geometry_from(c.b).get(), &result), 1);
        EXPECT_EQ(result, c.expected) << c.a << " with " << c.b;
    }
}

TEST(Predicates, APolygonThatLostItsOnlyHoleEqualsOneThatNeverHadAny) {
    // The hole is 7 by 0.5, and filtering with 1 is expected to remove it while leaving the outer
    // square as it was.
    owned_geometry holed = geometry_from("Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(1 1, 8 1.5))"), thinned;
    ASSERT_EQ(func_filter(holed.get(), 1, thinned.get()), 1);
    EXPECT_EQ(func_identical(thinned.get(), geometry_from("Polygon(0 0, 9 0, 9 9, 0 9, 0 0)").get()), 1);
}

// The third line crosses itself at (1 1), where its first and last segments meet. A point is
// neither simple nor not, so it gets -1 although the call returns 1.
TEST(Predicates, ALineIsSimpleUnlessItCrossesItself) {
    for (const auto& [text, expected] : {std::pair{"Line(0 0, 2 2, 2 0)", 1},
                                         {"Box(0 0, 1 1)", 1},
                                         {"Line(0 0, 2 2, 2 0, 0 2)", 0},
                                         {"Point(1 1)", -1}}) {
        int result = -9;
        owned_geometry geometry = geometry_from(text);
        // The captured text is discarded, so this test makes no claim about what the call reports.
        captured_output([&] { EXPECT_EQ(pred_issimple(geometry.get(), &result), 1); });
        EXPECT_EQ(result, expected) << text;
    }
}

}  // namespace
