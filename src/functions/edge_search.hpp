// Questions to the edges of one polygon or line: where a point lies, and where a segment meets them.
//
// Everything is computed on offsets from a vertex. At map coordinates the doubles are further apart than the
// tolerance of 1e-10, so a point along a segment is never formed in absolute terms.
#pragma once

#include <optional>

#include "geometry/edge_index.hpp"
#include "geometry/views.hpp"

constexpr vector_2d position_of(const st_coord& p) { return {p.x, p.y}; }
constexpr st_coord coord_at(vector_2d position) { return {position.x, position.y, VXGEO_ZNULL}; }
constexpr box2d box_of(const plane_edge& edge) { return box_of(coord_at(edge.from), coord_at(edge.to)); }

// The index in a slot that is empty or holds one, made on first use. Null after a report, with the slot left empty.
pred_polygon_edge_index* edge_index_in(vxgeo_so_slot& slot, st_polygon& polygon);
// The same for a curve, path or polygon primitive.
pred_polygon_edge_index* edge_index_in(vxgeo_so_slot& slot, st_geometric_primitive& primitive);

// Counts queries to come, and builds the tree once it is cheaper than a scan for each. Without memory for the tree
// the answers are the same, only slower.
void expect_queries(pred_polygon_edge_index& index, uint64_t count);

// visit(first row, last row) for the edges whose boxes meet the query, until a visit answers false. Away from `detail`,
// which lies within the query, one visit may stand for many edges in a row, and whole parts may be left out.
template <class Visit>
bool for_each_stretch_meeting(pred_polygon_edge_index& index, const box2d& query, const box2d& detail, Visit visit) {
    if (!boxes_meet(index.envelope, detail)) return true;
    if (index.tree.size() == 0) expect_queries(index, 1);
    if (index.tree.size() > 0) {
        return index.part_tree.for_each_meeting(detail, [&](uint32_t part) {
            return index.tree.for_each_run_meeting(index.parts[part].first, index.parts[part].end, query, detail,
                                                   visit);
        });
    }
    for (uint32_t row = 0; row < index.edges.size(); ++row) {
        if (boxes_meet(box_of(index.edges[row]), query) && !visit(row, row)) return false;
    }
    return true;
}

// visit(row) for each edge whose box comes within the tolerance of the given one, until a visit answers false.
template <class Visit>
bool for_each_edge_near(pred_polygon_edge_index& index, const box2d& box, Visit visit) {
    const box2d query = widened(box, model_tolerance);
    return for_each_stretch_meeting(index, query, query, [&](uint32_t row, uint32_t) { return visit(row); });
}

// visit(run, near) for the edges in short runs, until a visit answers false. A run that is not `near` keeps clear of
// every edge of the index, which one search settles for all its edges.
template <class Visit>
bool for_each_edge_run(std::span<const plane_edge> edges, pred_polygon_edge_index& index, Visit visit) {
    constexpr size_t run_length = 16;
    // Announced at once: counted one by one, the first few runs would each scan every edge of the index.
    expect_queries(index, (edges.size() + run_length - 1) / run_length);
    for (size_t first = 0; first < edges.size(); first += run_length) {
        const auto run = edges.subspan(first, std::min(run_length, edges.size() - first));
        box2d bounds = empty_box;
        for (const plane_edge& edge : run) bounds = united(bounds, box_of(edge));
        const bool near_an_edge = !for_each_edge_near(index, bounds, [](uint32_t) { return false; });
        if (!visit(run, near_an_edge)) return false;
    }
    return true;
}

enum class polygon_side { outside, boundary, inside };

// Where origin + offset lies with respect to an indexed polygon.
polygon_side side_of(pred_polygon_edge_index& polygon, vector_2d origin, vector_2d offset = {0, 0});

// A part of an edge, from 0 at its start to 1 at its end. It may be a single point.
struct edge_stretch {
    double start, end;
};

// The part of `edge` that it shares with `other` within the tolerance; none when they do not meet.
std::optional<edge_stretch> shared_stretch(const plane_edge& edge, const plane_edge& other);

// An edge cut wherever it meets the edges of an index.
//
//       edge   o------x=========x-------x----o      x===x  runs along an indexed edge
//                free             free    free      x      crosses or touches one
//
// A free piece meets nothing between its ends, so all of it lies on one side of an indexed polygon.
class cut_edge {
public:
    // Replaces what was held. False without memory.
    [[nodiscard]] bool cut(const plane_edge& edge, pred_polygon_edge_index& index);

    bool meets_nothing() const { return shared_.empty(); }

    // visit(offset of its midpoint from the edge's start) for each free piece, until a visit answers false.
    template <class Visit>
    bool for_each_free_piece(Visit visit) const {
        if (meets_nothing()) return visit(0.5 * along_);
        const double least_gap = model_tolerance / norm(along_);
        double reached = 0;
        const auto visit_up_to = [&](double end) {
            return end - reached <= least_gap || visit((reached + end) / 2 * along_);
        };
        for (const edge_stretch& stretch : shared_) {
            if (!visit_up_to(stretch.start)) return false;
            reached = std::max(reached, stretch.end);
        }
        return visit_up_to(1);
    }

private:
    vector_2d along_{};
    scratch_list<edge_stretch> shared_;  // by start
};
