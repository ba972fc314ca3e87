/*
 * Checks the parser of the text language from source text to geometry. Accepted texts are compared
 * in the short form that vxgeo_toutput_geometry writes, and refused ones by their codes and an
 * empty result. One long text that uses many forms then serves for failing allocations and for
 * random damage. The last tests call constructors directly with a vxgeo_args, past the parser, and
 * check who owns the arguments and how null pointers are met.
 */
#include <random>

#include "formats/text/value.hpp"
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/null_arguments.hpp"
#include "support/output.hpp"

namespace {

// The inner LIST holds seven primitives, a number that FailsCleanlyWithoutMemory relies on. The
// Point and the 4 after it add none.
constexpr const char* every_form =
    "Assembled(Spatial(LIST{Point((1 + 2), (pow(2, 3))), PointDynamic(PointDynamic(Point(1 1), 1, 1, Point(0 0)), 2, "
    "3, Point(2 1)),"
    " Line(LIST{PointDynamic(Point(0 0), 1, 1, Point(1 0)), Point(1 1)}), Curve(10, Points(0 0, 1 1, 2 0), 20),"
    " Path(LIST{Line(0 0, 1 0), CircularArc(1 0, 2 1, 3 0)}), Polygon(Polygon(Box(0 0, 9 9), Circle(7, 7, 1)),"
    " LIST{Triangle(1 1, 2 1, 1 2), Quad(3 3, 4 3, 4 4, 3 5)}), Polygon(Points(0 0, 9 0, 0 9, 0 0), LIST{Path(1 1, 2 "
    "1, 1 2, 1 1)})},"
    " Point(1 1), 4), True)";

std::string short_text_of(const std::string& text) {
    return owned<char>(vxgeo_toutput_geometry(geometry_from(text).get())).get();
}

TEST(Parser, BuildsWhatEachFormSays) {
    // Arithmetic needs its own parentheses: 1 - 2 without them is the two coordinates 1 and -2.
    // Operators of equal rank group from the left, so 8-4-2 is 2, and angles are in degrees, so
    // sin(30) + cos(60) + tan(45) is 0.5 + 0.5 + 1 = 2. Two points make a circle of centre and
    // radius, here 5 - 2 = 3. A point beside a curve gives a direction: from 5 5 to 5 6 is 90,
    // while a point equal to the curve's start gives none. Box sorts its corners, but Box_wh keeps
    // a negative width.
    const std::pair<const char*, const char*> cases[] = {
        {" -- nothing", "Empty"},
        {"Spatial()", "Empty"},
        {"Point(1, 2, 3)", "Point(1 2 3)"},
        {"Point(1 - 2)", "Point(1 -2)"},
        {"Point((2*3+1), (10/4))", "Point(7 2.5)"},
        {"Point((8-4-2) (-(8/4/2)) (+abs(-3)))", "Point(2 -1 3)"},
        {"Point((asin(1)), (atan2(1, -1)), (sin(30) + cos(60) + tan(45)))", "Point(90 135 2)"},
        {"Point(1 2, 3 4)", "LIST{Point(1 2),Point(3 4)}"},
        {"LIST{Point(1 1), Point(2 2), Line(Point(0 0), Point(1 1))}", "LIST{Point(1 1),Point(2 2),Polyline(0 0,1 1)}"},
        {"Spatial(Point(1 2), -7.9)", "Spatial(Point(1 2), -7)"},
        {"CircularArc(Point(0 0), Point(1 1), Point(2 0))", "CircularArc(0 0,1 1,2 0)"},
        {"Circle(Point(1 2 5), Point(1 5 5))", "Circle(Point(1 2 5),3)"},
        {"Curve(Point(0 0), Points(0 0, 5 5), Point(5 6))", "Curve(points(0 0,5 5),90)"},
        {"Curve(Point(1 1), Points(0 0, 5 0), Point(6 0))", "Curve(45, points(0 0,5 0),0)"},
        {"Box(4, 3, 0, 1)", "Box(0 1,4 3)"},
        {"Box(Point(2 2), Point(0 0 5))", "Box(0 0 5,2 2)"},
        {"Box_wh(0, 0, -2, 1)", "Box(0 0,-2 1)"},
        {"Triangle(Point(0 0), Point(1 0), Point(0 1))", "Triangle(0 0,1 0,0 1)"},
        {"Polygon(Polygon(Box(0 0, 9 9), Box(1 1, 2 2)), Points(3 3, 4 3, 3 4, 3 3))",
         "Polygon(Box(0 0,9 9),LIST{Box(1 1,2 2),Triangle(3 3,4 3,3 4)})"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(short_text_of(text), expected) << text;
}

// 1e308 degrees is -64 degrees and many whole turns, which a tangent stored in a float must drop.
TEST(Parser, AnyFiniteAngleGivesAFiniteTangent) {
    EXPECT_EQ(short_text_of("Curve(Points(0 0, 1 1, 2 0), 1e308)"), short_text_of("Curve(Points(0 0, 1 1, 2 0), -64)"));
    // The same angle with its sign turned, now as the start tangent, leaves 64.
    EXPECT_EQ(short_text_of("Curve(-1e308, Points(0 0, 1 1, 2 0))"), short_text_of("Curve(64, Points(0 0, 1 1, 2 0))"));
}

TEST(Parser, ATrailingPointIsTheCentroid) {
    // In the Curve the end angle 6 comes first; a point directly after the Points would set the
    // end direction instead, as in the table above.
    for (const char* text : {"Line(Points(0 0, 1 1), Point(8 9))", "Curve(5, Points(0 0, 1 1), 6, Point(8 9))",
                             "Path(Line(0 0, 1 1), Point(8 9))", "Polygon(Box(0 0, 4 4), Box(1 1, 2 2), Point(8 9))",
                             "Spatial(Point(1 1), Point(8 9), 3)"}) {
        EXPECT_EQ(coords_text(geometry_from(text)->centroid), "8 9") << text;
    }
}

TEST(Parser, RefusesBadTextWithItsCodeAndAnEmptyGeometry) {
    // Infinite and undefined results are refused wherever they arise, even from finite operands:
    // 1e300 * 1e300 is beyond a double. The rows of 100000 signs must end in a code and not
    // exhaust the stack. A polygon that has holes cannot serve as a hole itself. An illegal
    // character inside an expression gives two codes, its own and that of the broken expression.
    const std::pair<std::string, const char*> cases[] = {
        {"Point(-(2))", "UVX2A"},
        {"Spatial(Point(1 1), 1e30)", "UVX2A"},
        {"Point(1e999 0)", "UVX2A"},
        {"Line(0 0, 1 -1e999)", "UVX2A"},
        {"Point((1/0), 0)", "UVX2A"},
        {"Point(0 (sqrt(-1)))", "UVX2A"},
        {"Circle(0, 0, (1e300 * 1e300))", "UVX2A"},
        {"Point(1 2 3 4)", "UVX2B"},
        {"Point(1,", "UVX2B"},
        {"Point((2^3), 1)", "UVX2R UVX2B"},
        {"Point 1", "UVX2C"},
        {"LIST(", "UVX2D"},
        {"LIST{Point(1 1) Point(2 2)}", "UVX2E"},
        {"Point(1 -2, 3)", "UVX2F"},
        {std::string(100000, '('), "UVX2F"},
        {"(" + std::string(100000, '+'), "UVX2F"},
        {"LIST{}", "UVX2I"},
        {"LineString(0 0, 1 1)", "UVX2I"},
        {"Point(1, sqrt(2))", "UVX2I"},
        {"1e", "UVX2J"},
        {"Point(1 2) .", "UVX2K"},
        {"Polygon(Point(1 1))", "UVX2N"},
        {"Polygon(Box(0 0, 1 1))", "UVX2N"},
        {"Point((sin(1, 2)), 0)", "UVX2N"},
        {"LIST{Point(1 1), Line(0 0, 1 1), 2}", "UVX2O"},
        {"Point(1 2) x", "UVX2Q"},
        {"True", "UVX2T"},
        {"Polygon(Path(0 0,1 0,0 1,0 0), Polygon(Box(0,0,9,9),Box(1,1,2,2)))", "UVX2U"},
        {"Polygon(Box(0 0, 9 9), LIST{Box(1 1, 2 2), Polygon(Box(0,0,9,9),Box(1,1,2,2))})", "UVX2U"},
        {"Box(0 0, 1 1, 2 2)", "UVX2V"},
        {"Quad(0 0, 1 1, 2 2)", "UVX2W"},
        {"Triangle(0 0, 1 1)", "UVX2X"},
        {"Point(1, 2, 3, 4, 5, 6, 7)", "UVX2Y"},
        {"Curve(90, LIST{Point(0 0)})", "UVX_1"},
    };
    for (const auto& c : cases) {
        // Some of the texts are 100000 characters long, so the trace shows only their start.
        SCOPED_TRACE(c.first.substr(0, 80));
        // No owner releases g, so a refused parse must leave nothing in it.
        spatialobject g;
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_parse_geometry(c.first.c_str(), &g), 0); }), c.second);
        EXPECT_EQ(g.primitives, nullptr);
    }
    // Empty is a whole geometry by itself, and text after it is refused as after any other.
    EXPECT_EQ(reported_codes([] { geometry_from("Empty x"); }), "UVX2Q");
}

TEST(Parser, LimitsTheNestingOfCalls) {
    // A Point around a Point gives the same point, so the result does not depend on the depth and
    // only the limit is tested.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "Point(";
        return text + "1 2" + std::string(depth, ')');
    };
    EXPECT_EQ(short_text_of(nested(256)), "Point(1 2)");
    spatialobject g;
    // One call more than the 256 allowed is refused.
    EXPECT_EQ(reported_codes([&] { vxgeo_parse_geometry(nested(257).c_str(), &g); }), "UVX2I");
}

TEST(Parser, FailsCleanlyWithoutMemory) {
    for_each_failing_allocation([] {
        owned_geometry g;
        // Success must bring all the primitives, and a refusal is right only after a failed
        // allocation, since the text itself is valid.
        if (vxgeo_parse_geometry(every_form, g.get())) {
            EXPECT_EQ(count_of(g->primitives), 7u);
        } else {
            EXPECT_TRUE(allocation_has_failed());
        }
    });
}

TEST(Parser, SurvivesCutAndSplicedText) {
    const std::string text = every_form;
    // The fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
    std::mt19937 random(1);
    captured_output([&] {
        for (int round = 0; round < 3000; ++round) {
            // Drops up to 59 characters from the cut on, but never reaches past the end of the
            // text.
            const size_t cut = random() % text.size(), resume = std::min(text.size(), cut + random() % 60);
            // Two of the six fillers are empty, so about a third of the rounds only cut.
            const char* const fillers[] = {"", "", "1e999", "(sqrt(-1))", ",", "Point(0 0)"};
            const std::string mutant = text.substr(0, cut) + fillers[random() % 6] + text.substr(resume);
            owned_geometry g;
            if (vxgeo_parse_geometry(mutant.c_str(), g.get())) {
                // Texts that still parse must also be writable; the last argument alternates so
                // that both of its settings are run.
                gx_free(vxgeo_output_geometry_opt(g.get(), 1, round % 2));
            }
        }
    });
}

TEST(Dispatch, ANamedConstructorMovesItsArgumentsIntoItsResult) {
    const st_point points[] = {{xy(0, 0)}, {xy(4, 0)}, {xy(0, 4)}};
    // The count of 2 covers the point list, filled below, and the point that becomes the centroid.
    vxgeo_args args{2, {{VXGEO_VALUE_POINT_LIST, {.list = nullptr}}, value_of(st_point{xy(5, 5)})}};
    ASSERT_TRUE(append_all<st_point>(args.values[0].as.list, points));
    owned_value path;
    ASSERT_EQ(vxgeo_path_lpp(nullptr, &args, path.get()), 1);
    // The path now owns the list. A pointer left in args would give the same list two owners, and
    // it could be released twice.
    EXPECT_EQ(args.values[0].as.list, nullptr);
    EXPECT_EQ(coords_text(path->as.path.centroid), "5 5");
    EXPECT_EQ(coords_text(coords_of(curves_of(path->as.path).front())), "0 0, 4 0, 0 4");
}

// Without a lexer, a report only lacks the place in the text.
TEST(Parser, EntriesRefuseNullPointers) {
    owned_geometry out;
    owned_value value;
    vxgeo_args args{};
    // Supplies a valid object for each pointer type that has to be refused when null; the lexer
    // gets T{}, which is null.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, spatialobject*>) return out.get();
        if constexpr (std::is_same_v<T, vxgeo_value*>) return value.get();
        if constexpr (std::is_same_v<T, vxgeo_args*>) return &args;
        return T{};
    };
    // Position of the lexer among the parameters, the one place where null is allowed.
    constexpr size_t lexer = 0;
    EXPECT_NULLS_REFUSED(vxgeo_parse_cast, supply, 0, {lexer});
    EXPECT_NULLS_REFUSED(vxgeo_parse_dispatch, supply, 0, {lexer});
    EXPECT_NULLS_REFUSED(vxgeo_polygon_lpp, supply, 0, {lexer});  // as every constructor, through the dispatch
}

}  // namespace
