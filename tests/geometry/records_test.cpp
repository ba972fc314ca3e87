/*
 * Checks who owns what when records are copied, added, cleared or freed, and what a prepared state
 * may be used with. Copies are judged by measures such as length and area after their source is
 * gone, and by whether they fail exactly when an allocation does. `one_of_each` supplies a point,
 * an arc, a path and a polygon with two holes.
 */
#include "geometry/records.hpp"

#include "geometry/so_state.hpp"
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"

namespace {

constexpr const char* one_of_each =
    "LIST{PointDynamic(Point(1 1), 2, 3, Point(2 1)), CircularArc(1 0, 0 1, -1 0),"
    " Path(LIST{Line(0 0, 1 0), Line(1 0, 1 1)}), Polygon(Box(0 0, 9 9), LIST{Box(1 1, 2 2), Box(3 3, 4 4)})}";

// Appends to whatever `copy` already holds and stops at the first primitive that fails. A false
// result can therefore leave some primitives behind, which remain the copy's to release.
bool copy_primitives(const spatialobject& source, spatialobject& copy) {
    return std::ranges::all_of(primitives_of(source), [&](const st_geometric_primitive& primitive) {
        return vxgeo_util_append_primitive_to_list(primitive, copy.primitives);
    });
}

TEST(Records, DeepCopiesFailCleanlyAndOutliveTheirSource) {
    owned_geometry source = geometry_from(one_of_each), copy;
    for_each_failing_allocation([&] {
        owned_geometry attempt;
        const bool copied = copy_primitives(*source, *attempt);
        // Success and a refused allocation must exclude each other: a copy may neither hide a
        // failure nor fail without one.
        EXPECT_NE(copied, allocation_has_failed());
    });

    ASSERT_TRUE(copy_primitives(*source, *copy));
    const double length = total_length(*source);
    // From here on, anything the copy still shared with its source would be gone. The area that
    // must survive is 81 - 1 - 1 = 79, the big box less its two holes.
    vxgeo_free_geometry(source.get());
    EXPECT_EQ(total_length(*copy), length);
    EXPECT_EQ(total_area(*copy), 79);
    EXPECT_EQ(primitives_of(*copy).front().body.point.dynamic->yscale, 3);
}

TEST(Records, ANewSplineGetsOnlyTheTangentsOfItsMode) {
    owned_geometry g;
    const st_coord coords[] = {xy(0, 0), xy(5, 5)};
    // The tangent is given as an offset and stored as a position: (5 5) plus (1 0) is (6 5). The
    // start stays unset because the mode asks only for the end.
    ASSERT_EQ(vxgeo_util_add_new_curve(*g, VXGEO_SPLINE, coords, VXGEO_TANGENT_END, 1, 0), 1);
    EXPECT_TRUE(is_unset(vxgeo_have_curve(g.get())->tangents.start));
    EXPECT_EQ(coords_text(vxgeo_have_curve(g.get())->tangents.end), "6 5");
    EXPECT_EQ(reported_codes([&] {
                  EXPECT_EQ(vxgeo_util_add_new_curve(*g, VXGEO_POLYLINE, {coords, 1}), 0);
              }),
              "UVX_1");
}

TEST(Records, ClearingForgetsCachesThatAnotherOwnerReleases) {
    owned_geometry g = geometry_from("Polygon(Circle(0, 0, 1))");
    st_path& ring = vxgeo_have_polygon(g.get())->exterior;
    // These lists take over the cached coordinates before the geometry is cleared. Clearing may
    // only drop its pointers: releasing the memory as well would free it twice and break the
    // comparison at the end.
    const owned_list<st_coord> vertices(ring.vertices), expanded(curves_of(ring).front().expanded);
    vxgeo_clear_geometry(g.get());
    EXPECT_EQ(ring.vertices, nullptr);
    EXPECT_EQ(curves_of(ring).front().expanded, nullptr);
    EXPECT_EQ(coords_text(vertices.span()), coords_text(expanded.span()));
}

TEST(PreparedState, BelongsToGeometriesOfItsSize) {
    const owned_geometry four = geometry_from(one_of_each), one = geometry_from("Point(1 1)"), none;
    EXPECT_EQ(vxgeo_so_state_create(none.get()), nullptr);
    // Having no state is valid for a geometry, while a state without a geometry, checked below, is
    // not.
    EXPECT_EQ(vxgeo_so_state_valid(nullptr, one.get()), 1);

    vxgeo_so_state* state = vxgeo_so_state_create(four.get());
    EXPECT_EQ(vxgeo_so_state_valid(state, four.get()), 1);
    EXPECT_EQ(vxgeo_so_state_valid(state, one.get()), 0);
    EXPECT_EQ(vxgeo_so_state_valid(state, nullptr), 0);
    vxgeo_so_state_drop(state);

    // This state did not come from `vxgeo_so_state_create` and lives on the stack, so dropping it
    // has to end in a report and not in a release.
    vxgeo_so_state impostor{};
    EXPECT_EQ(reported_codes([&] { vxgeo_so_state_drop(&impostor); }), "UVX_1");
}

}  // namespace
