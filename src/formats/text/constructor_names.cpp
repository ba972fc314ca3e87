// The constructors under their exported names. The dispatch tells the forms of a function apart by their arguments,
// so each name only has to say which function it belongs to.
#include "vxgeo/text_parts.h"

namespace {

using lexer = vxgeo_lex_state*;
using args = vxgeo_args*;
using value = vxgeo_value*;

// The token is a template argument, so each exported name below is one instantiation with a fixed
// token, and names that share a token behave exactly alike. Lexer, arguments and result slot go
// through untouched, and the return value is whatever the dispatch gives back.
template <int16_t Token>
int call(lexer l, args a, value out) {
    return vxgeo_parse_dispatch(l, Token, a, out);
}

}  // namespace

// Takes two or three numbers, the third being optional in the table, or a single point or point
// list. One number alone matches no form.
int vxgeo_point_p(lexer l, args a, value out) { return call<VXGEO_TOKEN_POINT>(l, a, out); }
// The name does not limit the count: called with 1, 2, 3 it matches the three-number form and
// gives the same as vxgeo_point_3d.
int vxgeo_point_2d(lexer l, args a, value out) { return call<VXGEO_TOKEN_POINT>(l, a, out); }
int vxgeo_point_3d(lexer l, args a, value out) { return call<VXGEO_TOKEN_POINT>(l, a, out); }
// A point list matches the second point form, whose pass_on makes the argument itself the result.
int vxgeo_point_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POINT>(l, a, out); }
// Has a token of its own and a single form without optional places: point, number, number, point,
// in that order. Any other count ends in the no_such_form report.
int vxgeo_pointdynamic(lexer l, args a, value out) { return call<VXGEO_TOKEN_POINT_DYNAMIC>(l, a, out); }

// Two points fill both places of the first polyline form; the second is optional, so one point is
// accepted too.
int vxgeo_polyline_pp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYLINE>(l, a, out); }
int vxgeo_polyline_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYLINE>(l, a, out); }
int vxgeo_polyline_lpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYLINE>(l, a, out); }
// Separate points must be exactly three; a missing or a fourth one matches no form. A list is
// accepted by its kind, without the dispatch looking at its length.
int vxgeo_circulararc_ppp(lexer l, args a, value out) { return call<VXGEO_TOKEN_ARC>(l, a, out); }
int vxgeo_circulararc_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_ARC>(l, a, out); }
int vxgeo_circulararc_lpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_ARC>(l, a, out); }
// The second argument may be a point or a number within the same form, so build_circle itself has
// to tell the two apart.
int vxgeo_circle_pp(lexer l, args a, value out) { return call<VXGEO_TOKEN_CIRCLE>(l, a, out); }
int vxgeo_circle_pd(lexer l, args a, value out) { return call<VXGEO_TOKEN_CIRCLE>(l, a, out); }
int vxgeo_circle_ddd(lexer l, args a, value out) { return call<VXGEO_TOKEN_CIRCLE>(l, a, out); }
int vxgeo_piecewisebezier_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_BEZIER>(l, a, out); }
int vxgeo_piecewisebezier_lpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_BEZIER>(l, a, out); }
// Splines have five forms, told apart by the kinds in each position. A number before the list,
// after it or on both sides goes to build_spline_by_angles, while a point in front of the list
// goes to build_spline_by_points.
int vxgeo_vx_curve_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
int vxgeo_vx_curve_lpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
int vxgeo_vx_curve_dlp(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
int vxgeo_vx_curve_dlpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
int vxgeo_vx_curve_lpd(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
int vxgeo_vx_curve_lpdp(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
// For 30, list, 60 the dispatch passes over the first three spline rows and stops at the fourth:
// number, points, number, with the centroid left out.
int vxgeo_vx_curve_dlpd(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }
int vxgeo_vx_curve_dlpdp(lexer l, args a, value out) { return call<VXGEO_TOKEN_SPLINE>(l, a, out); }

// Takes a curve, a point list or a curve list, then an optional centroid. A value that is already
// a path is refused.
int vxgeo_path_c(lexer l, args a, value out) { return call<VXGEO_TOKEN_PATH>(l, a, out); }
int vxgeo_path_cp(lexer l, args a, value out) { return call<VXGEO_TOKEN_PATH>(l, a, out); }
int vxgeo_path_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_PATH>(l, a, out); }
int vxgeo_path_lpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_PATH>(l, a, out); }
int vxgeo_path_lc(lexer l, args a, value out) { return call<VXGEO_TOKEN_PATH>(l, a, out); }
int vxgeo_path_lcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_PATH>(l, a, out); }

// The second argument chooses between the two polygon forms. A point can only be the centroid of
// the first, because the holes set contains no single point; a ring, a polygon or a list of them
// selects the form with holes.
int vxgeo_polygon_c(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_cp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_cc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_ccp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_ch(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_chp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_cn(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_cnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clh(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clhp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_cln(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_clnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
// A polygon value is accepted as the first argument only when holes follow it; alone it matches
// neither form.
int vxgeo_polygon_h(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hh(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hhp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hn(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlh(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlhp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hln(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_hlnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
// A point list followed by a point is the outline with its centroid; followed by another point
// list, that second list lands in the holes place.
int vxgeo_polygon_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lpc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lpcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lph(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lphp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lpn(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lpnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplh(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplhp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lpln(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lplnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lcc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lccp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lch(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lchp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lcn(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lcnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lclp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lclpp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lclc(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lclcp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lclh(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lclhp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
int vxgeo_polygon_lcln(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }
// Three places are the most a polygon row uses, so several holes must arrive as one path or
// polygon list instead of extra arguments.
int vxgeo_polygon_lclnp(lexer l, args a, value out) { return call<VXGEO_TOKEN_POLYGON>(l, a, out); }

int vxgeo_box_bycoord(lexer l, args a, value out) { return call<VXGEO_TOKEN_BOX>(l, a, out); }
int vxgeo_box_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_BOX>(l, a, out); }
int vxgeo_box(lexer l, args a, value out) { return call<VXGEO_TOKEN_BOX>(l, a, out); }
// Needs a token of its own: its four numbers have the same kinds as the four-number form of the
// box token, so the arguments alone could not choose between build_box and build_box_by_size.
int vxgeo_box_wh_bycoord(lexer l, args a, value out) { return call<VXGEO_TOKEN_BOX_WH>(l, a, out); }
// Takes four points or one list. Acceptance goes by kind, so the dispatch does not count the
// points in the list.
int vxgeo_quad(lexer l, args a, value out) { return call<VXGEO_TOKEN_QUAD>(l, a, out); }
int vxgeo_quad_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_QUAD>(l, a, out); }
int vxgeo_triangle(lexer l, args a, value out) { return call<VXGEO_TOKEN_TRIANGLE>(l, a, out); }
int vxgeo_triangle_lp(lexer l, args a, value out) { return call<VXGEO_TOKEN_TRIANGLE>(l, a, out); }

// A ready geometry must come with a boolean; bare content must come without one, and
// build_assembled then sets the flag to true.
int vxgeo_assembled(lexer l, args a, value out) { return call<VXGEO_TOKEN_ASSEMBLED>(l, a, out); }
int vxgeo_assembled_primitive(lexer l, args a, value out) { return call<VXGEO_TOKEN_ASSEMBLED>(l, a, out); }
// Curves, paths and polygons all go through build_closed, which writes the boolean to the closed
// field, or to valid for a polygon.
int vxgeo_closed(lexer l, args a, value out) { return call<VXGEO_TOKEN_CLOSED>(l, a, out); }
// Shares build_directed with vxgeo_reversedirection; the builder compares the token to choose the
// direction, so the token must reach it unchanged. Only a curve or a path is accepted.
int vxgeo_forwarddirection(lexer l, args a, value out) { return call<VXGEO_TOKEN_FORWARD>(l, a, out); }
int vxgeo_reversedirection(lexer l, args a, value out) { return call<VXGEO_TOKEN_REVERSE>(l, a, out); }

// The angle is in degrees, so 30 gives about 0.5.
int vxgeo_sin(lexer l, args a, value out) { return call<VXGEO_TOKEN_SIN>(l, a, out); }
int vxgeo_cos(lexer l, args a, value out) { return call<VXGEO_TOKEN_COS>(l, a, out); }
int vxgeo_tan(lexer l, args a, value out) { return call<VXGEO_TOKEN_TAN>(l, a, out); }
// The result is in degrees, so 1 gives 90.
int vxgeo_asin(lexer l, args a, value out) { return call<VXGEO_TOKEN_ASIN>(l, a, out); }
int vxgeo_acos(lexer l, args a, value out) { return call<VXGEO_TOKEN_ACOS>(l, a, out); }
int vxgeo_atan(lexer l, args a, value out) { return call<VXGEO_TOKEN_ATAN>(l, a, out); }
// The order matters: the first number is the numerator, so 1, 0 gives 90 and 0, 1 gives 0.
int vxgeo_atan2(lexer l, args a, value out) { return call<VXGEO_TOKEN_ATAN2>(l, a, out); }
int vxgeo_sqrt(lexer l, args a, value out) { return call<VXGEO_TOKEN_SQRT>(l, a, out); }
int vxgeo_abs(lexer l, args a, value out) { return call<VXGEO_TOKEN_ABS>(l, a, out); }
int vxgeo_pow(lexer l, args a, value out) { return call<VXGEO_TOKEN_POW>(l, a, out); }
