/*
 * Checks how separate lines in one geometry are joined where they meet, by comparing the
 * primitives left after the call with an expected text.
 */
#include "engine/formation/line_joining.hpp"

#include "support/geometry.hpp"

namespace {

TEST(LineJoining, JoinsEndToStartAndTurnsOnlyWhenAllowed) {
    // With the direction kept, two lines that start at 0 0 stay apart; otherwise the first is
    // turned and they join. At the fork the line listed first is taken, and the arc is not joined
    // to the line.
    const struct {
        const char* lines;
        bool keep_direction;
        const char* joined;
    } cases[] = {
        {"Line(2 0, 3 0), Line(0 0, 1 0), Line(3 0, 4 0), Line(1 0, 2 0)", true, "|0 0, 1 0, 2 0, 3 0, 4 0"},
        {"Line(0 0, 1 0), Line(0 0, 0 1)", true, "|0 0, 1 0|0 0, 0 1"},
        {"Line(0 0, 1 0), Line(0 0, 0 1)", false, "|1 0, 0 0, 0 1"},
        {"Line(0 0, 1 0), Line(2 0, 1 0), Line(2 0, 3 0)", false, "|0 0, 1 0, 2 0, 3 0"},
        {"Line(0 0, 1 0), Line(1 0, 1 1), Line(1 0, 2 0)", true, "|0 0, 1 0, 1 1|1 0, 2 0"},
        {"Line(0 0, 1 0), Line(1 0, 1 1), Line(1 1, 0 0)", true, "|1 1, 0 0, 1 0, 1 1"},
        {"Line(0 0, 1 0), CircularArc(1 0, 2 1, 3 0)", false, "|0 0, 1 0|1 0, 2 1, 3 0"},
    };
    for (const auto& c : cases) {
        owned_geometry geometry = geometry_from(std::string("LIST{") + c.lines + "}");
        ASSERT_TRUE(gx_te_linear_path_reconnect(*geometry, c.keep_direction));
        std::string text;
        for (const auto& primitive : primitives_of(*geometry)) {
            text += "|" + coords_text(coords_of(primitive.body.curve));
        }
        EXPECT_EQ(text, c.joined) << c.lines;
    }
}

}  // namespace
