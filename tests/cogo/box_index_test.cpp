/*
 * Checks the searches of a box index against plain double loops over the same boxes. Random box
 * lists go through index_of to become an index, while meeting_pairs and the loops in the tests
 * work out the expected answer from the lists themselves. The least-distance searches are checked
 * by their result, by how few pairs they measure and by the order of measuring. Each test seeds
 * its own generator, so its boxes repeat from run to run.
 */
#include "cogo/box_index.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using pair_set = std::set<std::pair<uint32_t, uint32_t>>;

// On a grid, so that many boxes only touch; a few hold a NaN or reach to infinity.
std::vector<box2d> random_boxes(size_t count, double offset, std::mt19937& random) {
    std::vector<box2d> boxes;
    for (size_t i = 0; i < count; ++i) {
        // The sides are 0 to 4 long, so a box may shrink to a segment or a point.
        const double x = offset + double(random() % 60), y = double(random() % 60);
        boxes.push_back({x, y, x + double(random() % 5), y + double(random() % 5)});
        // A list of 20 boxes or fewer has no NaN; one of 64 has a NaN in row 20 and an infinity in
        // row 40.
        if (i % 50 == 20) boxes.back().xmin = NAN;
        if (i % 50 == 40) boxes.back().ymax = infinity;
    }
    return boxes;
}

box_index index_of(const std::vector<box2d>& boxes, box_layout layout) {
    box_index index;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return the index.
    EXPECT_TRUE(index.build(boxes.size(), layout, [&](uint32_t row) { return boxes[row]; }));
    return index;
}

// With only_ascending, a list matched with itself gives each pair once and no row with itself:
// rows 0 and 3 give {0, 3} but not {3, 0}.
pair_set meeting_pairs(const std::vector<box2d>& a, const std::vector<box2d>& b, bool only_ascending) {
    pair_set pairs;
    for (uint32_t i = 0; i < a.size(); ++i) {
        for (uint32_t j = only_ascending ? i + 1 : 0; j < b.size(); ++j) {
            if (boxes_meet(a[i], b[j])) pairs.insert({i, j});
        }
    }
    return pairs;
}

TEST(BoxIndex, FindsWhatThePlainLoopsFind) {
    std::mt19937 random(1);
    for (const box_layout layout :
         {box_layout::sequential, box_layout::scattered, box_layout::scattered_unless_in_order}) {
        // No boxes must give empty sets, and one box must give no pair within its own list; 8 and
        // 9, like 64 and 65, lie on either side of a power of eight.
        for (const size_t count : {0u, 1u, 2u, 8u, 9u, 64u, 65u, 600u}) {
            const auto a = random_boxes(count, 0, random), b = random_boxes(70, 0, random);
            const box_index index = index_of(a, layout);
            pair_set across, within, queried;
            // The callback returns false for a pair that it has already been given.
            index.for_each_meeting_pair(index_of(b, layout), [&](uint32_t i, uint32_t j) {
                return across.insert({i, j}).second;
            });
            index.for_each_meeting_pair([&](uint32_t i, uint32_t j) { return within.insert({i, j}).second; });
            // The third route to the same pairs asks for one box of b at a time and stores (i, j)
            // in the same order as the pair search, so that the sets compare directly.
            for (uint32_t j = 0; j < b.size(); ++j) {
                scratch_list<uint32_t> rows;
                ASSERT_TRUE(index.rows_meeting(b[j], rows));
                EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
                for (const uint32_t i : rows) queried.insert({i, j});
            }
            EXPECT_EQ(across, meeting_pairs(a, b, false));
            EXPECT_EQ(queried, across);
            EXPECT_EQ(within, meeting_pairs(a, a, true));
        }
    }
}

// Items put in the index's order must still be the ones that its searches name.
TEST(BoxIndex, RenumberedRowsNameTheSameItems) {
    std::mt19937 random(2);
    for (const size_t count : {0u, 9u, 600u}) {
        const auto boxes = random_boxes(count, 0, random), queries = random_boxes(70, 0, random);
        box_index index = index_of(boxes, box_layout::scattered);
        scratch_list<uint32_t, 1> items;  // each its original row
        for (uint32_t row = 0; row < count; ++row) ASSERT_TRUE(items.append(row));
        // From here on a row named by the index is a position in items, and items[row] leads back
        // to the row in boxes.
        ASSERT_TRUE(index.renumber_by_place(items));
        ASSERT_EQ(items.size(), count);
        // As many distinct values as rows means that the reordering neither lost nor doubled an
        // item.
        EXPECT_EQ(std::set<uint32_t>(items.begin(), items.end()).size(), count);
        for (const box2d& query : queries) {
            scratch_list<uint32_t> rows;
            ASSERT_TRUE(index.rows_meeting(query, rows));
            std::set<uint32_t> named, expected;
            for (const uint32_t row : rows) named.insert(items[row]);
            for (uint32_t row = 0; row < count; ++row) {
                if (boxes_meet(boxes[row], query)) expected.insert(row);
            }
            EXPECT_EQ(named, expected);
        }
    }
}

TEST(BoxIndex, FindsTheLeastDistanceWithoutTryingEveryPair) {
    std::mt19937 random(2);
    const auto a = random_boxes(500, 0, random), b = random_boxes(500, 100, random);
    const auto corner_distance = [&](uint32_t i, uint32_t j) {
        // Uses only xmax and ymin, which random_boxes leaves finite, so no distance here is NaN or
        // infinite.
        return std::hypot(a[i].xmax - b[j].xmax, a[i].ymin - b[j].ymin);
    };
    double expected = infinity;
    for (uint32_t i = 0; i < a.size(); ++i) {
        for (uint32_t j = 0; j < b.size(); ++j) expected = std::min(expected, corner_distance(i, j));
    }
    int measured = 0;
    const double least = index_of(a, box_layout::scattered)
                             .least_distance(index_of(b, box_layout::scattered), infinity, [&](uint32_t i, uint32_t j) {
                                 ++measured;
                                 return corner_distance(i, j);
                             });
    EXPECT_EQ(least, expected);
    // The plain loop measures 500 * 500 = 250000 pairs; the search may use less than 2% of that.
    EXPECT_LT(measured, 5000);
}

// Against one box the search must measure the very rows, in the very order, that an index of that box would, so that
// a caller that breaks ties by the order of measuring gets the same answer.
TEST(BoxIndex, LeastDistanceToABoxMeasuresAsAnIndexOfItWould) {
    std::mt19937 random(3);
    const auto boxes = random_boxes(600, 0, random), targets = random_boxes(40, 0, random);
    const box_index index = index_of(boxes, box_layout::sequential);
    for (const box2d& target : targets) {
        // Adding row % 3 keeps the nearest box from always winning: at a gap of 2, row 4 measures
        // 3 but row 3 measures 2.
        const auto gap_to = [&](uint32_t row) { return std::sqrt(squared_gap(boxes[row], target)) + row % 3; };
        std::vector<uint32_t> by_index, by_box;
        const double through_index =
            index.least_distance(index_of({target}, box_layout::sequential), infinity, [&](uint32_t row, uint32_t) {
                by_index.push_back(row);
                return gap_to(row);
            });
        const double direct = index.least_distance(target, infinity, [&](uint32_t row) {
            by_box.push_back(row);
            return gap_to(row);
        });
        EXPECT_EQ(direct, through_index);
        EXPECT_EQ(by_box, by_index);
    }
}

}  // namespace
