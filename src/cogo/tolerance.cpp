// The exported forms of the point tests and distances of both kits.
#include "cogo/tolerance.hpp"

#include "cogo/kit_report.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/te_cogo.h"

double gx_te_cogo_get_work_tol(const double* tol) { return work_tolerance_of(tol); }

double gx_te_cogo_get_squared_tol(const double* tol) { return squared_tolerance_of(tol); }

// Fuzzy equality is generous by one floor: a tolerance of 0 is raised to 1e-10 and the slack adds
// another, so points up to 2e-10 apart still match.
int gx_te_same_fuzzy_point(const st_coord* p, const st_coord* q, double tol) {
    if (!p || !q) return engine_kit_report.engine_fault();
    return same_fuzzy_point(*p, *q, tol);
}

int gx_te_same_fuzzy_point_3D(const st_coord* p, const st_coord* q, double tol) {
    if (!p || !q) return engine_kit_report.engine_fault();
    return same_fuzzy_point_3d(*p, *q, tol);
}

int gx_cogo_verify_tolerance(const st_coord* p, const st_coord* q) {
    if (!model_kit_report.given({{"p", p}, {"q", q}})) return 0;
    return points_coincide(*p, *q);
}

// The 0 for a missing point is also the distance of two equal points, so the value alone does not
// tell a caller which it was.
double gx_te_cogo_dist_2pts(const st_coord* a, const st_coord* b) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}})) return 0;
    return distance_2d(*a, *b);
}

double gx_te_cogo_dist_2pts_3d(const st_coord* a, const st_coord* b) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}})) return 0;
    return distance_3d(*a, *b);
}

double gx_cogo_dist_2pts(const st_coord* a, const st_coord* b) {
    // Tested here first so that a null is reported by the model kit; the engine form called next
    // repeats the test with its own reporter.
    if (!model_kit_report.given({{"a", a}, {"b", b}})) return 0;
    return gx_te_cogo_dist_2pts(a, b);
}

double gx_cogo_dist_2pts_3d(const st_coord* a, const st_coord* b) {
    if (!model_kit_report.given({{"a", a}, {"b", b}})) return 0;
    return gx_te_cogo_dist_2pts_3d(a, b);
}

double gx_te_cogo_triangle_area(const st_coord* a, const st_coord* b, const st_coord* c) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"c", c}})) return 0;
    const double b_height = b->y - a->y, c_height = c->y - a->y;
    // Signed, and positive for clockwise points: (0,0), (0,1), (1,0) give 0.5 and the reverse
    // order gives -0.5. Heights are taken from a, which keeps the products small far from the
    // origin.
    return 0.5 * ((b->x - a->x) * b_height + (c->x - b->x) * (c_height + b_height) + (a->x - c->x) * c_height);
}

int gx_te_cogo_collinear_pts(const st_coord* a, const st_coord* b, const st_coord* c, const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"c", c}})) return 0;
    // The cross product is twice the triangle's area, so the allowed offset shrinks as the legs
    // grow. With a tolerance of 0.1 the limit is 0.01, and a point beside a leg of length 10 may
    // lie less than 0.001 off it.
    return std::fabs(cross(*b - *a, *c - *a)) < squared_tolerance_of(tol);
}
