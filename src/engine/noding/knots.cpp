// A crossing snaps to a vertex within the working tolerance, but vertices merge only when they are far closer. Where a
// vertex all but lies on an edge, the intersection pass therefore leaves a knot of segments shorter than the tolerance:
//
//       \     /              \   /        Their directions are noise, and some run out and back, which puts a
//     ---o---o---    ->       \ /         polygon on both of their sides. Drawing the knot into one point leaves
//          o              -----o-----     the faces round it as they would be with exact coordinates.
#include "cogo/box_index.hpp"
#include "cogo/tolerance.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/noding.hpp"

namespace {

constexpr double knot_size = 1.5 * default_work_tolerance;

bool is_straight_edge(const gx_te_chain& chain) {
    return is_straight(chain) && has_parent_flagged(chain, GX_TE_PARENT_SURFACE);
}

// In the plane. Such a chain outlives cleaning when its vertices differ in z.
bool is_one_point(const gx_te_chain& chain) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    return std::ranges::all_of(vertices, [&](const st_coord& vertex) { return same_xy(vertex, vertices.front()); });
}

// The places of the knots, and for each the point into which it is drawn.
class knot_map {
public:
    // Only the edges of surfaces make knots: a line is none the worse for a short segment.
    [[nodiscard]] bool find_in(const nlst* chains) {
        for (const gx_te_chain& chain : chains_of(chains)) {
            if (!is_live(chain) || !is_straight_edge(chain)) continue;
            const std::span<const gx_te_coord> vertices = coords_of(chain);
            for (size_t i = 1; i < vertices.size(); ++i) {
                const double squared_length = squared_distance(vertices[i - 1], vertices[i]);
                // A mere step in z within an edge is the input's own.
                const bool is_knot = squared_length < square(knot_size) && (squared_length > 0 || is_one_point(chain));
                if (is_knot && !centres_.append(vertices[i])) return false;
            }
        }
        return empty() || join_neighbours();
    }

    bool empty() const { return centres_.empty(); }

    // The centre of the first knot that reaches the point, or null.
    const st_coord* centre_for(const st_coord& point) const {
        uint32_t first = centres_.size();
        index_.for_each_meeting(box_of(point), [&](uint32_t knot) {
            first = std::min(first, knot);
            return true;
        });
        return first < centres_.size() ? &centres_[first] : nullptr;
    }

private:
    bool join_neighbours() {
        const auto reach = [&](uint32_t knot) { return widened(box_of(centres_[knot]), knot_size); };
        if (!index_.build(centres_.size(), box_layout::scattered, reach)) return false;
        for (st_coord& centre : centres_) {
            if (const st_coord* earlier = centre_for(centre)) centre = *earlier;
        }
        return true;
    }

    scratch_list<st_coord> centres_;
    box_index index_;
};

// Whether a vertex moved. Of those that come to lie on each other one stays, with the z of the one that was there
// already if there is one: a stroke point drawn onto the vertex that the curve was given keeps that vertex's z.
bool draw_in(gx_te_chain& chain, const knot_map& knots) {
    const std::span<gx_te_coord> vertices = coords_of(chain);
    const auto is_drawn_in = [&](const gx_te_coord& vertex) {
        const st_coord* centre = knots.centre_for(vertex);
        return centre && !same_xy(vertex, *centre) ? centre : nullptr;
    };
    if (std::ranges::none_of(vertices, is_drawn_in)) return false;

    // Moves the vertex onto its knot's centre; true if it lay there already.
    const auto settle = [&](gx_te_coord& vertex) {
        const st_coord* centre = is_drawn_in(vertex);
        if (centre) {
            vertex.x = centre->x;
            vertex.y = centre->y;
        }
        return !centre;
    };
    const bool merges = is_straight(chain);
    size_t kept = 0;
    bool kept_was_there = settle(vertices[0]);
    for (size_t k = 1; k < vertices.size(); ++k) {
        gx_te_coord vertex = vertices[k];
        const bool was_there = settle(vertex);
        if (!merges || !same_xy(vertex, vertices[kept])) {
            vertices[++kept] = vertex;
            kept_was_there = was_there;
        } else if (was_there && !kept_was_there) {
            vertices[kept].z = vertex.z;
            kept_was_there = true;
        }
    }
    keep_first(chain.coords, kept + 1);
    return true;
}

}  // namespace

int tighten_knots(nlst* chains, double tol, bool& moved) {
    moved = false;
    knot_map knots;
    if (!knots.find_in(chains)) return 0;
    if (knots.empty()) return 1;
    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!is_live(chain) || is_region(chain) || chain.type == chain_type::circle) continue;
        if (is_straight_edge(chain) && is_one_point(chain)) {
            chain.status = chain_status::deleted;
        } else if (!draw_in(chain, knots)) {
            continue;
        }
        moved = true;
        if (!gx_te_cluster_clean_points(chain, true, tol)) return 0;
    }
    return 1;
}
