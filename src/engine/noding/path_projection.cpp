// The projection kernels in which a PATH takes part. A point goes onto the nearest segment of the path; a vertex of
// the path that lands on the other chain is listed on the path as well.
#include <tuple>

#include "cogo/arc.hpp"
#include "cogo/segment.hpp"
#include "cogo/tolerance.hpp"
#include "engine/noding/projection.hpp"
#include "runtime/sort.hpp"

namespace {

using enum operand_side;

bool gx_te_fuzzy_ptn_in_mer(const gx_te_coord& p, const box2d& window) { return boxes_meet(tolerance_box(p), window); }

// The box within which a point may be the same fuzzy point as a vertex or a foot: fuzzy equality allows the fuzzy
// floor on top of the tolerance. The point's reach alone would miss a vertex of the path that same_vertex takes for
// the point, and the path would not be cut where another chain ends at that vertex.
box2d fuzzy_reach_box(const gx_te_coord& p) {
    return widened(box_of(p), std::max(reach_of(p), fuzzy_floor) + fuzzy_floor);
}

// Keeps, of the segments offered, the one nearest to a point; the first of equally near ones.
class nearest_segment {
public:
    nearest_segment(const gx_te_coord& p, const gx_te_chain& path) : p_(p), vertices_(coords_of(path)) {}

    void offer(uint32_t k) {
        const double distance = foot_on_segment(vertices_[k], vertices_[k + 1], p_).distance;
        if (!(distance < distance_)) return;
        distance_ = distance;
        k_ = static_cast<int32_t>(k);
    }

    // Unlike on a line, a point at a vertex has a projection: the path may have to be cut there.
    projection project() const {
        if (k_ < 0) return std::nullopt;
        for (const int32_t k : {k_, k_ + 1}) {
            if (same_vertex(p_, vertices_[k])) return projected_point{vertices_[k], {k, 0}};
        }
        projection foot = gx_te_fuzzy_proj_ptn_on_vect(p_, vertices_[k_], vertices_[k_ + 1]);
        if (foot) foot->position.index = k_;
        return foot;
    }

private:
    const gx_te_coord& p_;
    std::span<const gx_te_coord> vertices_;
    double distance_ = infinity;
    int32_t k_ = -1;
};

projection gx_te_fuzzy_proj_ptn_on_path(const gx_te_coord& p, indexed_chain path) {
    const box2d reach = fuzzy_reach_box(p);
    if (!is_live(path.chain) || !boxes_meet(reach, box_of(path.chain.mer))) return std::nullopt;
    const auto vertices = coords_of(path.chain);
    nearest_segment nearest(p, path.chain);
    for_each_run_near(path, reach, [&](segment_run run) {
        for (uint32_t k = run.first; k < run.end; ++k) {
            if (boxes_meet(reach, tolerance_box(vertices[k], vertices[k + 1]))) nearest.offer(k);
        }
        return true;
    });
    return nearest.project();
}

// The path is operand A.
int ends_on_path(gx_te_chain& chain, indexed_chain path, hit_list& hits) {
    const auto ends = gx_te_form_start_end(chain);
    return !ends || (append_projection(hits, gx_te_fuzzy_proj_ptn_on_path(*ends->first, path), a) &&
                     append_projection(hits, gx_te_fuzzy_proj_ptn_on_path(*ends->last, path), a));
}

// Lists a vertex as a hit on its own path.
int gx_te_fuzzy_proj_path_node_load(const gx_te_chain& path, uint32_t vertex, operand_side side, hit_list& hits) {
    return gx_te_fuzzy_proj_set_indexes(hits, coords_of(path)[vertex], {static_cast<int32_t>(vertex), 0}, side);
}

// When a vertex of the path has landed on the operand `side`, lists it on both chains.
int append_landing(const gx_te_chain& path, uint32_t vertex, const projection& foot, operand_side side,
                   hit_list& hits) {
    return !foot ||
           (append_projection(hits, foot, side) && gx_te_fuzzy_proj_path_node_load(path, vertex, opposite(side), hits));
}

// Projects the vertices near the window onto operand B.
template <class Project>
int project_vertices(indexed_chain path, const box2d& window, hit_list& hits, Project project) {
    return !is_live(path.chain) || for_each_vertex_near(path, window, [&](uint32_t k) {
        return append_landing(path.chain, k, project(coords_of(path.chain)[k]), b, hits) != 0;
    });
}

int gx_te_fuzzy_proj_path_on_vect(indexed_chain path, chain_ends line, bool ends_only, hit_list& hits) {
    const auto vertices = coords_of(path.chain);
    return project_vertices(path, tolerance_box(*line.first, *line.last), hits, [&](const gx_te_coord& p) {
        const bool wanted = !ends_only || &p == &vertices.front() || &p == &vertices.back();
        return wanted ? gx_te_fuzzy_proj_ptn_on_vect(p, *line.first, *line.last) : std::nullopt;
    });
}

int gx_te_fuzzy_proj_polyline_on_circle(indexed_chain path, const gx_te_cogo_circle& circle, hit_list& hits) {
    mer window;
    if (gx_te_cogo_cir_mer(&circle, &window, nullptr) != GX_TE_COGO_OK) return 1;
    return project_vertices(path, box_of(window), hits,
                            [&](const gx_te_coord& p) { return gx_te_fuzzy_proj_ptn_on_circle(p, circle); });
}

int gx_te_fuzzy_proj_polyline_on_arc(indexed_chain path, const arc_points& arc, chain_ends ends, hit_list& hits) {
    mer window;
    if (gx_te_cogo_arc3_mer(arc.data(), &window, nullptr) != GX_TE_COGO_OK) return 1;
    return project_vertices(path, box_of(window), hits,
                            [&](const gx_te_coord& p) { return gx_te_fuzzy_proj_ptn_on_arc(p, ends, arc); });
}

int gx_te_fuzzy_proj_polyline_on_curve(indexed_chain path, indexed_chain curve, hit_list& hits) {
    return with_prepared_curve(curve, [&](const prepared_curve_projection& spline) {
        return project_vertices(path, box_of(whole_plane), hits, [&](const gx_te_coord& p) {
            return gx_te_fuzzy_proj_ptn_on_curve(p, curve.chain, spline);
        });
    });
}

// A vertex of one path within tolerance of the box of another path's segment.
struct near_vertex {
    uint32_t vertex, segment;
};
using near_vertices = scratch_list<near_vertex>;

// Notes the vertices that segment k of the path stands for: its start, and for the last segment also its end.
bool note_near_vertices(const gx_te_chain& path, uint32_t k, const gx_te_chain& target, uint32_t segment,
                        near_vertices& found) {
    const box2d box = box_of(coords_of(target)[segment], coords_of(target)[segment + 1]);
    const auto note = [&](uint32_t vertex) {
        return !gx_te_fuzzy_ptn_in_mer(coords_of(path)[vertex], box) || found.append({vertex, segment});
    };
    return note(k) && (k + 1 < segment_count(path) || note(k + 1));
}

projection gx_te_fuzzy_proj_ptn_on_polyline(const gx_te_coord& p, const gx_te_chain& target,
                                            std::span<const near_vertex> candidates) {
    nearest_segment nearest(p, target);
    for (const near_vertex& each : candidates) nearest.offer(each.segment);
    return nearest.project();
}

int gx_te_fuzzy_proj_path_on_polyline(const gx_te_chain& path, const gx_te_chain& target, near_vertices& found,
                                      operand_side side, hit_list& hits) {
    // Of equally near segments, the one whose box starts further left is taken.
    const auto key = [&](const near_vertex& each) {
        const box2d box = box_of(coords_of(target)[each.segment], coords_of(target)[each.segment + 1]);
        return std::tuple(each.vertex, box.xmin, box.ymin, each.segment);
    };
    sort_stably(found, [&](const near_vertex& one, const near_vertex& other) { return key(one) < key(other); });

    for (const near_vertex *first = found.begin(), *end; first != found.end(); first = end) {
        for (end = first; end != found.end() && end->vertex == first->vertex;) ++end;
        const projection foot = gx_te_fuzzy_proj_ptn_on_polyline(coords_of(path)[first->vertex], target, {first, end});
        if (!append_landing(path, first->vertex, foot, side, hits)) return 0;
    }
    return 1;
}

}  // namespace

int gx_te_fuzzy_proj_node_on_path(indexed_chain node, indexed_chain path, hit_list& hits) {
    const gx_te_coord* const p = gx_te_form_node(node.chain);
    return !p || append_projection(hits, gx_te_fuzzy_proj_ptn_on_path(*p, path), b);
}

int gx_te_fuzzy_proj_path_on_path(indexed_chain one, indexed_chain other, hit_list& hits) {
    if (!is_live(one.chain) || !is_live(other.chain)) return 1;
    near_vertices of_one, of_other;
    const auto note = [&](uint32_t i, uint32_t j) {
        return note_near_vertices(one.chain, i, other.chain, j, of_one) &&
               note_near_vertices(other.chain, j, one.chain, i, of_other);
    };
    return for_each_near_segments(one, other, note) &&
           gx_te_fuzzy_proj_path_on_polyline(other.chain, one.chain, of_other, a, hits) &&
           gx_te_fuzzy_proj_path_on_polyline(one.chain, other.chain, of_one, b, hits);
}

int gx_te_fuzzy_proj_path_on_line(indexed_chain path, indexed_chain line, hit_list& hits) {
    const auto ends = gx_te_form_vect(line.chain);
    if (!ends) return 1;
    if (!ends_on_path(line.chain, path, hits)) return 0;

    // A path that is about to be cut meets the line again in pieces, so its inner vertices can wait.
    const auto last_vertex = static_cast<int32_t>(segment_count(path.chain));
    const bool will_be_cut = std::any_of(hits.begin(), hits.end(), [&](const gx_te_cogo_intr_item& hit) {
        return hit.distance_a > 0 || (hit.index_a > 0 && hit.index_a < last_vertex);
    });
    return gx_te_fuzzy_proj_path_on_vect(path, *ends, will_be_cut, hits);
}

int gx_te_fuzzy_proj_path_on_arc(indexed_chain path, indexed_chain arc, hit_list& hits) {
    const auto points = gx_te_form_arc3(arc.chain, false);
    const auto ends = gx_te_form_start_end(arc.chain);
    if (!points || !ends) return 1;
    return ends_on_path(arc.chain, path, hits) && gx_te_fuzzy_proj_polyline_on_arc(path, *points, *ends, hits);
}

int gx_te_fuzzy_proj_path_on_circle(indexed_chain path, indexed_chain circle, hit_list& hits) {
    const auto shape = gx_te_form_circle(circle.chain);
    return !shape || gx_te_fuzzy_proj_polyline_on_circle(path, *shape, hits);
}

int gx_te_fuzzy_proj_path_on_curve(indexed_chain path, indexed_chain curve, hit_list& hits) {
    return ends_on_path(curve.chain, path, hits) && gx_te_fuzzy_proj_polyline_on_curve(path, curve, hits);
}
