#include "engine/core/ring_locator.hpp"

#include <bit>
#include <cmath>

namespace {

constexpr size_t leaf_segments = 16;
// Planting a tree costs about as much as one plain test, which the tree then spares from the first query on; a ring
// shorter than a few leaves is tested plainly.
constexpr size_t least_tree_vertices = 4 * leaf_segments;

bool is_near(const st_coord& vertex, const st_coord& point, double tol) {
    return std::fabs(vertex.x - point.x) <= tol && std::fabs(vertex.y - point.y) <= tol;
}

// A heap-ordered tree over a ring's segments: node 1 is the root, node k has the children 2k and 2k + 1.
struct stretch_tree {
    std::span<const gx_te_coord> vertices;
    box2d* boxes;

    size_t last_vertex() const { return vertices.size() - 1; }
    size_t leaves() const { return std::bit_ceil((last_vertex() + leaf_segments - 1) / leaf_segments); }

    void fill() const {
        const size_t first_leaf = leaves();
        for (size_t leaf = 0; leaf < first_leaf; ++leaf) {
            const size_t last = std::min((leaf + 1) * leaf_segments, last_vertex());
            boxes[first_leaf + leaf] = box_of_stretch(leaf * leaf_segments, last);
        }
        for (size_t node = first_leaf - 1; node > 0; --node) boxes[node] = united(boxes[2 * node], boxes[2 * node + 1]);
    }

    // The box of the vertices from `first` to `last`, the empty box if there are none.
    box2d box_of_stretch(size_t first, size_t last) const {
        growing_box box;
        for (size_t i = first; i <= last; ++i) box.add(vertices[i]);
        return box.box();
    }

    // Hands `take` the vertices that stand for the node's segments, which begin at vertex `first`, without that
    // vertex: the last vertex of a stretch whose box is clear of the window, or else each of its own. Stops when
    // `take` answers false, and answers whether it went to the end.
    template <class Take>
    bool visit(size_t node, size_t first, size_t segments, const box2d& window, Take& take) const {
        if (first >= last_vertex()) return true;
        const size_t last = std::min(first + segments, last_vertex());
        if (!boxes_meet(boxes[node], window)) return take(vertices[last]);
        if (segments == leaf_segments) {
            for (size_t i = first + 1; i <= last; ++i) {
                if (!take(vertices[i])) return false;
            }
            return true;
        }
        const size_t half = segments / 2;
        return visit(2 * node, first, half, window, take) && visit(2 * node + 1, first + half, half, window, take);
    }

    // A vertex of the node's stretch that starts a segment and lies within the tolerance of the point in x and in y.
    // The window, the point widened by twice the tolerance, only guides the search, so that its rounding cannot hide
    // such a vertex.
    std::optional<size_t> segment_start_near(size_t node, size_t first, size_t segments, const box2d& window,
                                             const st_coord& point, double tol) const {
        if (first >= last_vertex() || !boxes_meet(boxes[node], window)) return std::nullopt;
        if (segments == leaf_segments) {
            for (size_t i = first; i < std::min(first + segments, last_vertex()); ++i) {
                if (is_near(vertices[i], point, tol)) return i;
            }
            return std::nullopt;
        }
        const size_t half = segments / 2;
        const std::optional<size_t> found = segment_start_near(2 * node, first, half, window, point, tol);
        return found ? found : segment_start_near(2 * node + 1, first + half, half, window, point, tol);
    }

    template <class Take>
    bool visit_all(const st_coord& point, double reach, Take take) const {
        return take(vertices.front()) && visit(1, 0, leaves() * leaf_segments, widened(box_of(point), 2 * reach), take);
    }
};

// Whether a vertex that starts a segment lies within the tolerance of the point in x and in y. Points are often asked
// about in turn along the ring, so the neighbours of the last vertex found are tried before the tree.
bool has_segment_start_near(const stretch_tree& tree, uint32_t& last_found, const st_coord& point, double tol) {
    const size_t from = last_found > 0 ? last_found - 1 : 0, to = std::min<size_t>(last_found + 2, tree.last_vertex());
    std::optional<size_t> found;
    for (size_t i = from; i < to && !found; ++i) {
        if (is_near(tree.vertices[i], point, tol)) found = i;
    }
    if (!found) {
        const box2d window = widened(box_of(point), 2 * tol);
        found = tree.segment_start_near(1, 0, tree.leaves() * leaf_segments, window, point, tol);
    }
    if (found) last_found = static_cast<uint32_t>(*found);
    return found.has_value();
}

// The plain test along the vertices that stand for the ring near the point.
region_relation crossings_along(const stretch_tree& tree, const st_coord& point, double tol) {
    ring_crossings crossings(point, tol);
    const gx_te_coord* from = nullptr;
    tree.visit_all(point, tol, [&](const gx_te_coord& to) {
        const bool goes_on = !from || crossings.take(*from, to);
        from = &to;
        return goes_on;
    });
    return crossings.relation();
}

}  // namespace

std::optional<std::span<const gx_te_coord>> ring_locator::shortened_for(const gx_te_chain& ring, const st_coord& point,
                                                                        double reach) {
    const std::optional<ring_record*> record = tree_for(ring);
    if (!record) return std::nullopt;
    if (!*record) return coords_of(ring);
    shortened_.clear();
    const auto keep = [&](const gx_te_coord& vertex) { return shortened_.append(vertex); };
    if (!stretch_tree{coords_of(ring), &boxes_[(*record)->tree]}.visit_all(point, reach, keep)) return std::nullopt;
    return shortened_.span();
}

std::optional<region_relation> ring_locator::locate(const gx_te_chain& ring, const st_coord& point, double tol) {
    const std::optional<ring_record*> record = tree_for(ring);
    if (!record) return std::nullopt;
    if (!*record) return locate_in_ring(point, coords_of(ring), tol);
    const stretch_tree tree{coords_of(ring), &boxes_[(*record)->tree]};
    // The segment that starts at such a vertex touches the point, so contact is certain, and which segment the whole
    // ring would meet first is not worth the walk.
    if (has_segment_start_near(tree, (*record)->last_found, point, tol)) return region_relation::on_vertex;
    return crossings_along(tree, point, tol);
}

std::optional<ring_locator::ring_record*> ring_locator::tree_for(const gx_te_chain& ring) {
    const std::span<const gx_te_coord> vertices = coords_of(ring);
    if (vertices.size() < least_tree_vertices) return nullptr;

    const uint32_t row = static_cast<uint32_t>(ring.id);
    if (row >= records_.size() && !records_.resize(uint64_t{row} + 1)) return std::nullopt;
    ring_record& record = records_[row];
    if (!record.planted && !plant_tree(vertices, record)) return std::nullopt;
    return &record;
}

ring_locator::ring_record* ring_locator::planted_record(const gx_te_chain& ring) {
    const auto row = static_cast<uint32_t>(ring.id);
    if (row >= records_.size() || !records_[row].planted) return nullptr;
    return &records_[row];
}

bool ring_locator::plant_tree(std::span<const gx_te_coord> vertices, ring_record& record) {
    stretch_tree tree{vertices, nullptr};
    record.tree = boxes_.size();
    if (!boxes_.resize_uninitialised(uint64_t{record.tree} + 2 * tree.leaves())) return false;
    tree.boxes = &boxes_[record.tree];
    tree.fill();
    record.planted = true;
    return true;
}
