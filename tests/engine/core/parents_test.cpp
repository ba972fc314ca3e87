/*
 * Checks the bookkeeping of parent records, which tell from which inputs a chain comes on its left
 * and right side. A record packs its flags into the low five bits of a word and a count above
 * them. The tests build one edge with chosen records on either side, then merge, sort, cancel,
 * intersect or count them.
 */
#include "support/engine.hpp"

namespace {

using ids = std::vector<int32_t>;

constexpr uint32_t surface = GX_TE_PARENT_SURFACE, boundary = GX_TE_PARENT_BOUNDARY, linear = GX_TE_PARENT_LINEAR;

gx_te_chain edge(const std::vector<gx_te_parent>& right, const std::vector<gx_te_parent>& left = {}) {
    return chain_of(chain_type::line, {{0, 0}, {1, 0}}, right, left);
}

// A count of 0 is read as one, so merging two bare records gives 2. In the second case bit 8
// disappears because only one record has it, while 5 survives. In the third both have it, and the
// counts add up as 1 + 3 = 4. The count stops at 0x3ffffff instead of running over.
TEST(Parents, MergingAddsCountsAndKeepsBoundaryOnlyWhenBothHaveIt) {
    const struct {
        uint32_t a, b, merged;
    } cases[] = {
        {0, 0, 2 << 5}, {5, 8, 2 << 5 | 5}, {12, 3 << 5 | 8, 4 << 5 | 12}, {0x3ffffff << 5, 5 << 5, 0x3ffffff << 5}};
    for (const auto& c : cases) {
        gx_te_parent into = parent(1, c.a);
        EXPECT_TRUE(gx_te_parent_merge(into, parent(1, c.b)));
        EXPECT_EQ(into.word, c.merged);
    }
}

// The three calls build on each other. Compressing sorts by source and merges the two records of
// source 2 into 68, which is 2 << 5 plus the surface bit 4. That count of 2 then puts source 2
// first, until sorting by flag moves the linear record of source 3 ahead.
TEST(Parents, SortBySourceByFrequencyOrLinesFirst) {
    test_chain chain = edge({parent(3, linear), parent(2, 32), parent(1), parent(2, surface)});
    gx_te_parents_compress(chain.right);
    EXPECT_EQ(parent_ids(chain.right), (ids{1, 2, 3}));
    EXPECT_EQ(parents_in(chain.right)[1].word, 68u);
    gx_te_parent_most_common(chain.right);
    EXPECT_EQ(parent_ids(chain.right), (ids{2, 3, 1}));
    gx_te_parents_sort_by_flag(chain.right);
    EXPECT_EQ(parent_ids(chain.right), (ids{3, 2, 1}));
}

// Left records come before right ones in the result. Source 7 vanishes when both sides have it as
// a plain surface, but a boundary flag, or a linear record next to it, keeps everything. With
// three records of 7, two on the left and one on the right, one remains.
TEST(Parents, ASurfaceOnBothSidesCancelsOut) {
    const struct {
        std::vector<gx_te_parent> left;
        ids kept;
    } cases[] = {
        {{parent(7, surface)}, {9}},
        {{parent(7, surface | boundary)}, {7, 9, 7}},
        {{parent(7, surface), parent(8, linear)}, {7, 8, 9, 7}},
        {{parent(7, surface), parent(7, surface)}, {9, 7}},
    };
    for (const auto& c : cases) {
        const test_chain chain = edge({parent(9, surface), parent(7, surface)}, c.left);
        parent_list collected;
        ASSERT_TRUE(gx_te_collect_parents_not_inside(chain, collected.slot(), chain_side::both, false));
        EXPECT_EQ(parent_ids(collected.get()), c.kept);
    }
}

TEST(Parents, IntersectionKeepsWhatEveryChainHas) {
    parent_list common;
    const auto narrow = [&](const std::vector<gx_te_parent>& parents) {
        EXPECT_TRUE(gx_te_collect_parents_intersect(test_chain(edge(parents)), common.slot(), chain_side::both, true));
        return parent_ids(common.get());
    };
    EXPECT_EQ(narrow({parent(1), parent(2)}), (ids{1, 2}));
    EXPECT_EQ(narrow({parent(3), parent(2)}), ids{2});
    EXPECT_EQ(common[0].word >> GX_TE_PARENT_COUNT_SHIFT, 2u);
    EXPECT_EQ(narrow({parent(3)}), ids{});
    // Asking again after the list has run empty must not start it afresh: an emptied intersection
    // differs from one that has not begun.
    EXPECT_EQ(narrow({parent(3)}), ids{});
}

// The right side alone is counted by records, which gives 3. Both sides together are counted by
// source, so four records from sources 1, 2 and 3 also give 3. Leaving out the boundary source 2
// gives 2, and only source 1 appears twice.
TEST(Parents, CountsTellSourcesApartFromRecords) {
    const test_chain chain =
        edge({parent(1, surface), parent(1, surface), parent(2, surface | boundary)}, {parent(3, surface)});
    EXPECT_EQ(gx_te_parents_count(chain, chain_side::right), 3);
    EXPECT_EQ(gx_te_parents_count(chain, chain_side::both), 3);
    EXPECT_EQ(gx_te_parents_count_not_boundary_inside(chain, chain_side::both), 2);
    EXPECT_EQ(gx_te_parents_count_intersect(chain, chain_side::both), 1);
}

}  // namespace
