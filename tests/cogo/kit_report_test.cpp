// Every operation of the two kits that takes a point, a rectangle or a record refuses a null one.
#include "cogo/kit_report.hpp"

#include "points.hpp"
#include "support/null_arguments.hpp"

namespace {

// Each line below names an operation, the supplier of good arguments and the value the operation
// has to give back when it refuses. A list in braces holds the positions, counted from zero, of
// the pointers that may be null, and a string after it names the code to be reported. The lines
// share the variables declared here, which therefore have to live until the last of them.
TEST(KitReport, EveryOperationRefusesANullPointer) {
    // The first five points run counterclockwise round a square and end where they began, so they
    // serve as a closed ring. The array is handed out as a plain st_coord pointer, so an operation
    // that reads or writes several points through one pointer has up to eight in a row behind it.
    st_coord coords[8] = {xy(0, 0), xy(4, 0), xy(4, 4), xy(0, 4), xy(0, 0), xy(1, 3), xy(2, 1), xy(3, 3)};
    // Braces around two pointers pick the vector's range constructor, because a pointer does not
    // convert to st_coord. coords + 5 is one past the fifth point, so the list holds the closed
    // square without (1, 3), (2, 1) and (3, 3).
    const owned_list<st_coord> list = as_list({coords, coords + 5});
    mer box{0, 0, VXGEO_ZNULL, 4, 4, VXGEO_ZNULL};
    gx_te_cogo_circle circle{2, 2, VXGEO_ZNULL, 1};
    gx_te_cogo_arc arc{circle, 0, 90};
    gx_te_cogo_polyline polyline{coords, 5, box};
    gx_te_cogo_curve curve{coords, 4, 0, 0, GX_TE_COGO_TAN_NONE};
    // Being const, this can back a pointer to const but not a writable one: an operation taking
    // st_curve_tangents* would not compile with the supplier below.
    const st_curve_tangents tangents{VXGEO_TANGENT_NONE, unset_coord, unset_coord};
    gx_te_cogo_intr_item item{};
    gx_te_cogo_intr hits{};
    double number = 0;
    int flag = 0;
    // These two pointers stay null, but their addresses are valid, which is what an operation that
    // returns an array through a parameter needs.
    uint32_t count = 0, *runs = nullptr;
    int32_t* map = nullptr;
    // The wanted type arrives as a std::type_identity tag because a return type alone cannot be
    // deduced. The captures are by reference, so the addresses returned are those of the variables
    // above and not of copies inside the lambda.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        using pointee = std::conditional_t<std::is_pointer_v<T>, std::remove_const_t<std::remove_pointer_t<T>>, void>;
        // pointee has lost its const, so const st_coord* and st_coord* both end here. For a type
        // that is no pointer it is void, which matches none of these branches.
        if constexpr (std::is_same_v<pointee, st_coord>) return coords;
        if constexpr (std::is_same_v<pointee, mer>) return &box;
        if constexpr (std::is_same_v<pointee, gx_te_cogo_circle>) return &circle;
        if constexpr (std::is_same_v<pointee, gx_te_cogo_arc>) return &arc;
        if constexpr (std::is_same_v<pointee, gx_te_cogo_polyline>) return &polyline;
        if constexpr (std::is_same_v<pointee, gx_te_cogo_curve>) return &curve;
        if constexpr (std::is_same_v<pointee, st_curve_tangents>) return &tangents;
        if constexpr (std::is_same_v<pointee, gx_te_cogo_intr_item>) return &item;
        if constexpr (std::is_same_v<pointee, gx_te_cogo_intr>) return &hits;
        if constexpr (std::is_same_v<pointee, nlst>) return list.get();
        if constexpr (std::is_same_v<pointee, double>) return &number;
        if constexpr (std::is_same_v<pointee, int>) return &flag;
        if constexpr (std::is_same_v<pointee, uint32_t>) return &count;
        // The pointee here is itself a pointer, uint32_t*, which the branch for uint32_t does not
        // match, so T is compared as a whole.
        if constexpr (std::is_same_v<T, uint32_t**>) return &runs;
        if constexpr (std::is_same_v<T, int32_t**>) return &map;
        // Numbers come out as zero, flags as false and pointers of a type not listed above as
        // null. An operation with such a pointer parameter thus gets null there even among its
        // good arguments, so that position has to be one that may be null.
        return T{};
    };
    EXPECT_NULLS_REFUSED(gx_cogo_arc, supply, nullptr);
    EXPECT_NULLS_REFUSED(gx_cogo_arc_center_radius, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_curve, supply, nullptr);
    // A distance of 0.0 is also the right answer for two equal points, so the return value alone
    // does not tell a caller that the arguments were refused.
    EXPECT_NULLS_REFUSED(gx_cogo_dist_2pts, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_cogo_dist_2pts_3d, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_cogo_dist_pt_vec, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_cogo_dist_pt_vec_3d, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_cogo_envelope, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_envelope_overlap, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_filter_smax, supply, nullptr);
    EXPECT_NULLS_REFUSED(gx_cogo_int_vec_vec, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_poly_cross, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_poly_area, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_poly_clockwise, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_pt_inside_poly, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_set_code, supply, 0u);
    EXPECT_NULLS_REFUSED(gx_cogo_set_polysegs, supply, 0);
    EXPECT_NULLS_REFUSED(gx_cogo_verify_tolerance, supply, 0);
    // Position 4 is the fifth argument, after three points and the angle to fill in. The angle, at
    // position 3, is not exempt and must be refused when null.
    EXPECT_NULLS_REFUSED(gx_te_cogo_angle_3pts, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_arc3_pt, supply, 0, {2});
    EXPECT_NULLS_REFUSED(gx_te_cogo_arc_2mid_pts, supply, GX_TE_COGO_BAD_ARG, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_arc_3pts, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_arc_length, supply, GX_TE_COGO_BAD_ARG, {2});
    EXPECT_NULLS_REFUSED(gx_te_cogo_arc_mer, supply, GX_TE_COGO_BAD_ARG, {2});
    EXPECT_NULLS_REFUSED(gx_te_cogo_arc_pt, supply, 0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_check_curve, supply, 0, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_cir_3pts, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_cir_mer, supply, GX_TE_COGO_BAD_ARG, {2});
    EXPECT_NULLS_REFUSED(gx_te_cogo_collinear_pts, supply, 0, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_curve_coef, supply, nullptr);
    EXPECT_NULLS_REFUSED(gx_te_cogo_curve_closed, supply, GX_TE_COGO_BAD_ARG);
    EXPECT_NULLS_REFUSED(gx_te_cogo_curve_cross, supply, GX_TE_COGO_BAD_ARG, {2});
    EXPECT_NULLS_REFUSED(gx_te_cogo_curve_open, supply, GX_TE_COGO_BAD_ARG);
    EXPECT_NULLS_REFUSED(gx_te_cogo_curve_tan, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_dir_vec, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_extend_line, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_poly_arc, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_poly_circle, supply, GX_TE_COGO_BAD_ARG, {4});
    // The hit record at position 2 is refused when null because the supplier gives false for the
    // flag at position 4. With that flag true a null record is accepted, which is how cross_lines
    // in polyline_crossing_test.cpp asks for a bare yes or no.
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_poly_poly, supply, GX_TE_COGO_BAD_ARG, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_vec_poly, supply, GX_TE_COGO_BAD_ARG, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_list_clockwise, supply, 0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_parallel_arc, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_parallel_line, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_parallel_line_scale, supply, GX_TE_COGO_BAD_ARG, {6});
    EXPECT_NULLS_REFUSED(gx_te_cogo_poly_cross, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_poly_cross_list, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_dist_2pts, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_dist_2pts_3d, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_dist_pt_ellipse, supply, 0.0, {4});
    // Position 3 is the nearest point to fill in, so a caller that wants just the distance may
    // leave it out.
    EXPECT_NULLS_REFUSED(gx_te_cogo_dist_pt_vec, supply, 0.0, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_ellipse, supply, nullptr, {8});
    EXPECT_NULLS_REFUSED(gx_te_cogo_ellipse_pt_expend, supply, nullptr);
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_arc3_arc3, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_arc_arc, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_cir_arc, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_cir_cir, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_cir_cirdet, supply, GX_TE_COGO_BAD_ARG, {2});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_horizont_vec, supply, 0, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_lin_cir, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_lin_lin, supply, 0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_lin_vec, supply, 0, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_vec_arc, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_vec_arc3, supply, GX_TE_COGO_BAD_ARG, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_vec_cir, supply, GX_TE_COGO_BAD_ARG, {4});
    // Two positions are exempt, the second being the flag that tells parallel segments. The
    // preprocessor splits {6, 7} at its comma, since braces do not shield it, so the macro has to
    // pass on its tail as variadic arguments.
    EXPECT_NULLS_REFUSED(gx_te_cogo_int_vec_vec, supply, 0, {6, 7});
    EXPECT_NULLS_REFUSED(gx_te_cogo_lin_offset, supply, GX_TE_COGO_BAD_ARG, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_lin_offset_scale, supply, GX_TE_COGO_BAD_ARG, {7});
    EXPECT_NULLS_REFUSED(gx_te_cogo_mer_overlap, supply, 0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_poly_mer, supply, 0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_proj_pt_cir, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_proj_pt_ellipse, supply, nullptr, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_proj_pt_lin, supply, nullptr, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_proj_pt_poly, supply, GX_TE_COGO_BAD_ARG, {3});
    EXPECT_NULLS_REFUSED(gx_te_cogo_proj_pt_vec, supply, nullptr, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_pts_along_lin, supply, GX_TE_COGO_BAD_ARG, {5});
    EXPECT_NULLS_REFUSED(gx_te_cogo_pts_along_lin_scale, supply, GX_TE_COGO_BAD_ARG, {6});
    EXPECT_NULLS_REFUSED(gx_te_cogo_pt_degree, supply, nullptr, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_pt_inside_ellipse, supply, 0, {4});
    EXPECT_NULLS_REFUSED(gx_te_cogo_triangle_area, supply, 0.0);
    EXPECT_NULLS_REFUSED(gx_te_cogo_vec_mer, supply, nullptr);
    // The empty list exempts nothing and is there to reach the parameter after it: this operation
    // reports a code of its own, the one gx_te_same_fuzzy_point also gives for a null point.
    EXPECT_NULLS_REFUSED(gx_te_same_fuzzy_point_3D, supply, 0, {}, "UVX1M");
}

}  // namespace
