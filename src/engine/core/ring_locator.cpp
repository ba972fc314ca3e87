#include "engine/core/ring_locator.hpp"

#include <bit>

namespace {

constexpr size_t leaf_segments = 16;
// A tree costs about as much as a few plain tests, so short rings and rings seldom asked about go without.
constexpr size_t least_tree_vertices = 4 * leaf_segments;
constexpr uint32_t plain_queries = 2;

// A heap-ordered tree over a ring's segments: node 1 is the root, node k has the children 2k and 2k + 1.
struct stretch_tree {
    std::span<const gx_te_coord> vertices;
    box2d* boxes;

    size_t last_vertex() const { return vertices.size() - 1; }
    size_t leaves() const { return std::bit_ceil((last_vertex() + leaf_segments - 1) / leaf_segments); }

    void fill() const {
        const size_t first_leaf = leaves();
        for (size_t leaf = 0; leaf < first_leaf; ++leaf) {
            box2d box = empty_box;
            const size_t last = std::min((leaf + 1) * leaf_segments, last_vertex());
            for (size_t i = leaf * leaf_segments; i <= last; ++i) box = united(box, box_of(vertices[i]));
            boxes[first_leaf + leaf] = box;
        }
        for (size_t node = first_leaf - 1; node > 0; --node) boxes[node] = united(boxes[2 * node], boxes[2 * node + 1]);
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

    // The first of the node's vertices, from `first` on, at exactly the point's place.
    std::optional<size_t> find_vertex(size_t node, size_t first, size_t segments, const st_coord& point) const {
        if (first >= last_vertex() || !boxes_meet(boxes[node], box_of(point))) return std::nullopt;
        if (segments == leaf_segments) return find_in(first, std::min(first + segments, last_vertex()), point);
        const size_t half = segments / 2;
        const std::optional<size_t> found = find_vertex(2 * node, first, half, point);
        return found ? found : find_vertex(2 * node + 1, first + half, half, point);
    }

    std::optional<size_t> find_in(size_t first, size_t last, const st_coord& point) const {
        for (size_t i = first; i <= last; ++i) {
            if (same_xy(vertices[i], point)) return i;
        }
        return std::nullopt;
    }

    template <class Take>
    bool visit_all(const st_coord& point, double reach, Take take) const {
        return take(vertices.front()) && visit(1, 0, leaves() * leaf_segments, widened(box_of(point), 2 * reach), take);
    }
};

}  // namespace

std::optional<std::span<const gx_te_coord>> ring_locator::shortened_for(const gx_te_chain& ring, const st_coord& point,
                                                                        double reach) {
    const std::optional<box2d*> tree = tree_for(ring);
    if (!tree) return std::nullopt;
    if (!*tree) return coords_of(ring);
    shortened_.clear();
    const auto keep = [&](const gx_te_coord& vertex) { return shortened_.append(vertex); };
    if (!stretch_tree{coords_of(ring), *tree}.visit_all(point, reach, keep)) return std::nullopt;
    return shortened_.span();
}

std::optional<region_relation> ring_locator::locate(const gx_te_chain& ring, const st_coord& point, double tol) {
    const std::optional<box2d*> tree = tree_for(ring);
    if (!tree) return std::nullopt;
    if (!*tree) return locate_in_ring(point, coords_of(ring), tol);
    ring_crossings crossings(point, tol);
    const gx_te_coord* from = nullptr;
    const auto take = [&](const gx_te_coord& to) {
        const bool goes_on = !from || crossings.take(*from, to);
        from = &to;
        return goes_on;
    };
    stretch_tree{coords_of(ring), *tree}.visit_all(point, tol, take);
    return crossings.relation();
}

std::optional<size_t> ring_locator::vertex_at(const gx_te_chain& ring, const st_coord& point) {
    const stretch_tree tree{coords_of(ring), planted_tree(ring)};
    if (tree.vertices.empty()) return std::nullopt;
    if (tree.boxes) return tree.find_vertex(1, 0, tree.leaves() * leaf_segments, point);
    // Searching a long ring from end to end would cost more than the tests it saves.
    if (tree.vertices.size() >= least_tree_vertices) return std::nullopt;
    return tree.find_in(0, tree.last_vertex(), point);
}

box2d* ring_locator::planted_tree(const gx_te_chain& ring) {
    const auto row = static_cast<uint32_t>(ring.id);
    if (count_of(ring.coords) < least_tree_vertices || row >= records_.size()) return nullptr;
    const ring_record& record = records_[row];
    return record.queries > plain_queries ? &boxes_[record.tree] : nullptr;
}

std::optional<box2d*> ring_locator::tree_for(const gx_te_chain& ring) {
    const std::span<const gx_te_coord> vertices = coords_of(ring);
    if (vertices.size() < least_tree_vertices) return nullptr;

    const uint32_t row = static_cast<uint32_t>(ring.id);
    if (row >= records_.size() && !records_.resize(uint64_t{row} + 1)) return std::nullopt;
    ring_record& record = records_[row];
    if (record.queries < plain_queries) {
        ++record.queries;
        return nullptr;
    }
    if (record.queries == plain_queries && !plant_tree(vertices, record)) return std::nullopt;
    return &boxes_[record.tree];
}

bool ring_locator::plant_tree(std::span<const gx_te_coord> vertices, ring_record& record) {
    stretch_tree tree{vertices, nullptr};
    record.tree = boxes_.size();
    if (!boxes_.resize_uninitialised(uint64_t{record.tree} + 2 * tree.leaves())) return false;
    tree.boxes = &boxes_[record.tree];
    tree.fill();
    ++record.queries;
    return true;
}
