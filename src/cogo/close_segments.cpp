// Two rectangles are apart when, seen along the axes of one of them, their extents are.
#include "cogo/close_segments.hpp"

#include "cogo/tolerance.hpp"

namespace {

// A crossing may be snapped to an end of either segment, each time by the tolerance.
constexpr double tolerances_of_reach = 4;
// Far more than turning a coordinate to another axis can get wrong.
constexpr double relative_rounding = 1e-13;

double magnitude_of(const slanted_box& box) {
    return std::fabs(box.origin.x) + std::fabs(box.origin.y) + (box.extent.xmax - box.extent.xmin);
}

bool lies_beside(const slanted_box& box, const slanted_box& other, double gap) {
    const vector_2d left = -1 * right_normal(other.axis);
    box2d seen = empty_box;
    for (const double along : {other.extent.xmin, other.extent.xmax}) {
        for (const double across : {other.extent.ymin, other.extent.ymax}) {
            const vector_2d corner = (other.origin - box.origin) + along * other.axis + across * left;
            const double x = dot(box.axis, corner), y = cross(box.axis, corner);
            seen = united(seen, {x, y, x, y});
        }
    }
    return !boxes_meet(widened(box.extent, gap), seen);
}

}  // namespace

bool keep_apart(const slanted_box& a, const slanted_box& b, double tol) {
    const double gap =
        tolerances_of_reach * std::max(tol, fuzzy_floor) + relative_rounding * (magnitude_of(a) + magnitude_of(b));
    return std::isfinite(gap) && (lies_beside(a, b, gap) || lies_beside(b, a, gap));
}
