#include <cmath>

#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/operators.h"

namespace {

TEST(HostileInput, TheEngineFailsOnAVertexThatItCannotComputeWith) {
    // 99 stands for a coordinate that is no number, which the text language refuses.
    for (const char* text : {"Point(99 1)", "Line(0 0, 1 99, 3 3)", "Triangle(0 0, 1e200 0, 1 1)",
                             "Box(1e200 1e200, 2e200 2e200)", "LIST{Point(1 1), Line(0 0, 99 1)}"}) {
        owned_geometry hostile = geometry_with(text, 99, std::nan("")), box = geometry_from("Box(0 0, 2 2)"), out;
        int result = VXGEO_TRUE;
        captured_output([&] { func_geometry_union(box.get(), hostile.get(), out.get(), &result); });
        EXPECT_EQ(result, VXGEO_UNDETERMINED) << text;
        EXPECT_FALSE(has_primitives(out.get())) << text;
    }
}

// Neighbouring vertices are two roundings apart, so every crossing lands beside its segments and causes new ones.
TEST(HostileInput, CutsThatOnlyCauseMoreCutsComeToAnEnd) {
    const auto far_out = [](const char* text) {
        const double matrix[] = {0.25, 0, 1e15, 0, 0.25, 1e15};
        owned_geometry moved;
        int result = VXGEO_FALSE;
        EXPECT_TRUE(func_affine_2d(geometry_from(text).get(), matrix, moved.get(), &result));
        return moved;
    };
    owned_geometry line = far_out("Line(2 1, 3 7, 1 6, 0 0)");
    owned_geometry polygon = far_out("Polygon(4 0, 6 2, 5 7, 3 4, 2 0, 3 3, 2 3, 4 0)"), out;
    int result = VXGEO_FALSE;
    captured_output([&] { EXPECT_EQ(func_geometry_intersect(line.get(), polygon.get(), out.get(), &result), 1); });
    EXPECT_EQ(has_primitives(out.get()), result == VXGEO_TRUE);
}

}  // namespace
