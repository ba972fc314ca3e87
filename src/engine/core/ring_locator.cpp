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

    // Appends what stands for the node's segments, which begin at vertex `first`, without that vertex.
    template <class List>
    bool shorten(size_t node, size_t first, size_t segments, const box2d& window, List& out) const {
        if (first >= last_vertex()) return true;
        const size_t last = std::min(first + segments, last_vertex());
        if (!boxes_meet(boxes[node], window)) return out.append(vertices[last]);
        if (segments == leaf_segments) return out.append_all(vertices.subspan(first + 1, last - first));
        const size_t half = segments / 2;
        return shorten(2 * node, first, half, window, out) && shorten(2 * node + 1, first + half, half, window, out);
    }
};

}  // namespace

std::optional<std::span<const gx_te_coord>> ring_locator::shortened_for(const gx_te_chain& ring, const st_coord& point,
                                                                        double reach) {
    const std::span<const gx_te_coord> vertices = coords_of(ring);
    if (vertices.size() < least_tree_vertices) return vertices;

    const uint32_t row = static_cast<uint32_t>(ring.id);
    if (row >= records_.size() && !records_.resize(uint64_t{row} + 1)) return std::nullopt;
    ring_record& record = records_[row];
    if (record.queries < plain_queries) {
        ++record.queries;
        return vertices;
    }
    if (record.queries == plain_queries && !plant_tree(vertices, record)) return std::nullopt;

    const stretch_tree tree{vertices, &boxes_[record.tree]};
    shortened_.clear();
    if (!shortened_.append(vertices.front()) ||
        !tree.shorten(1, 0, tree.leaves() * leaf_segments, widened(box_of(point), 2 * reach), shortened_)) {
        return std::nullopt;
    }
    return shortened_.span();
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
