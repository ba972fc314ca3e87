#include "engine/noding/near_segments.hpp"

#include "support/engine.hpp"

namespace {

// A long zigzag, whose runs of segments have boxes of their own.
std::vector<test_point> zigzag(uint32_t count) {
    std::vector<test_point> points;
    for (uint32_t k = 0; k < count; ++k) points.push_back({k * 1.0, (k % 2) * 3.0 + k * 0.01});
    return points;
}

// The segments that a search of the window names, whichever runs it took them from.
std::vector<uint32_t> segments_near(indexed_chain line, const box2d& window) {
    std::vector<uint32_t> found;
    const auto vertices = coords_of(line.chain);
    EXPECT_TRUE(for_each_run_near(line, window, [&](segment_run run) {
        for (uint32_t k = run.first; k < run.end; ++k) {
            if (boxes_meet(tolerance_box(vertices[k], vertices[k + 1]), window)) found.push_back(k);
        }
        return true;
    }));
    std::ranges::sort(found);
    return found;
}

// A piece from vertex `first` to `end` - 1 of the chain, with a new vertex half way along the segments on either side.
test_chain piece_of(const gx_te_chain& chain, uint32_t first, uint32_t end) {
    const auto vertices = coords_of(chain);
    const auto middle = [&](uint32_t k) {
        return test_point{(vertices[k].x + vertices[k + 1].x) / 2, (vertices[k].y + vertices[k + 1].y) / 2};
    };
    std::vector<test_point> points{middle(first - 1)};
    for (uint32_t k = first; k < end; ++k) points.push_back({vertices[k].x, vertices[k].y});
    points.push_back(middle(end - 1));
    return chain_of(chain_type::path, points);
}

// A piece, and a piece of that piece, indexed in the runs of the chain they were cut from, find the same segments as
// with indexes of their own: wherever a run keeps its vertices its box is taken, and elsewhere measured afresh.
TEST(NearSegments, APieceIndexedInTheRunsOfItsChainFindsWhatItsOwnIndexFinds) {
    test_chain whole = chain_of(chain_type::path, zigzag(400));
    box_index whole_runs;
    ASSERT_TRUE(index_runs(whole_runs, whole));

    test_chain piece = piece_of(whole, 37, 301);
    const copied_vertices from_whole{36, 1, 265};
    box_index piece_runs;
    ASSERT_TRUE(index_runs_of_piece(piece_runs, piece, indexed_chain(whole, &whole_runs), from_whole));
    const indexed_chain indexed_piece(piece, &piece_runs, nullptr, 36 % segments_per_run);

    test_chain inner = piece_of(piece, 90, 200);
    const copied_vertices from_piece{89, 1, 111};
    box_index inner_runs;
    ASSERT_TRUE(index_runs_of_piece(inner_runs, inner, indexed_piece, from_piece));
    const indexed_chain indexed_inner(inner, &inner_runs, nullptr, (36 + 89) % segments_per_run);

    for (const indexed_chain& line : {indexed_piece, indexed_inner}) {
        box_index own;
        ASSERT_TRUE(index_runs(own, line.chain));
        const auto vertices = coords_of(line.chain);
        // Each segment lies within the box of the run that holds it.
        for (uint32_t run = 0; run < line.runs->size(); ++run) {
            const segment_run segments = line.run(run);
            for (uint32_t k = segments.first; k < segments.end; ++k) {
                const box2d held = line.runs->row_box(run),
                            both = united(held, tolerance_box(vertices[k], vertices[k + 1]));
                EXPECT_TRUE(both.xmin == held.xmin && both.ymin == held.ymin && both.xmax == held.xmax &&
                            both.ymax == held.ymax)
                    << "segment " << k << " of run " << run;
            }
        }
        for (const box2d window : {box2d{60, 0, 61, 1}, box2d{100.2, 1, 100.4, 5}, box2d{0, -10, 500, 10}}) {
            EXPECT_EQ(segments_near(line, window), segments_near(indexed_chain(line.chain, &own), window));
        }
    }
}

}  // namespace
