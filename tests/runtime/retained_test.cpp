/*
 * Checks how a thread keeps large freed blocks to serve its later allocations. The tests free
 * blocks through gx_free, then count how many of the next allocations reach the C library: 0 means
 * that kept blocks served them all. Kept blocks would carry over from one test to the next, so the
 * tests that count on the main thread release them at the start and again at the end.
 */
#include "runtime/retained.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include "runtime/memory.hpp"
#include "support/allocator.hpp"

namespace {

constexpr uint32_t mebibyte = 1 << 20;

// How many allocations reached the C library while the work ran.
int allocations_made_by(const std::function<void()>& work) {
    // Zero arms no failure but still resets the counter, so the result covers the work alone.
    fail_allocation(0);
    work();
    return allocations_attempted();
}

TEST(RetainedMemory, ALargeFreedBlockServesTheNextAllocationThatFitsIt) {
    // At 5/8 the kept block leaves 3/8 unused and serves; at 3/8 it would leave 5/8 unused, and at
    // 9/8 it is too small.
    const struct {
        uint32_t freed, asked;
        int from_the_c_library;
    } cases[] = {
        {mebibyte, mebibyte, 0},         {mebibyte, mebibyte * 5 / 8, 0},
        {mebibyte, mebibyte * 3 / 8, 1},  // it would waste more than it serves
        {mebibyte, mebibyte * 9 / 8, 1}, {retained_block_least - 1, retained_block_least - 1, 1},  // too small to keep
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.freed) + " freed, " + std::to_string(c.asked) + " asked");
        // Without this, a block kept from the previous case could serve this one.
        gx_release_retained_memory();
        gx_free(gx_alloc(c.freed));
        void* block = nullptr;
        EXPECT_EQ(allocations_made_by([&] { block = gx_alloc(c.asked); }), c.from_the_c_library);
        gx_free(block);
    }
    gx_release_retained_memory();
}

TEST(RetainedMemory, AListGrowsIntoAKeptBlockWithItsContents) {
    gx_release_retained_memory();
    // By the waste rule this block is too large for the first list of 1 MiB, but it leaves only 1
    // MiB unused when the list grows to 3 MiB.
    gx_free(gx_alloc(4 * mebibyte));
    constexpr uint32_t count = mebibyte / sizeof(uint32_t);
    auto* numbers = static_cast<uint32_t*>(allocate_items(count, sizeof(uint32_t)));
    ASSERT_NE(numbers, nullptr);
    std::iota(numbers, numbers + count, 0u);

    void* grown = nullptr;
    EXPECT_EQ(allocations_made_by([&] { grown = reallocate_items(numbers, 3 * count, sizeof(uint32_t)); }), 0);
    ASSERT_NE(grown, nullptr);
    std::vector<uint32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), static_cast<const uint32_t*>(grown)));
    gx_free(grown);
    gx_release_retained_memory();
}

// Frees the blocks and asks for as many again: those that the C library has to give were not kept.
TEST(RetainedMemory, AThreadKeepsNoMoreThanItsLimitAndPrefersTheLargerBlocks) {
    // Two blocks of 30 MiB are kept, but a third would make 90. 2 + 2 + 61 = 65 is too much as
    // well, so one small block goes and 63 MiB stay.
    const struct {
        std::vector<uint32_t> sizes;
        int not_kept;
    } cases[] = {
        {std::vector<uint32_t>(retained_blocks_most + 3, mebibyte), 3},
        {{30 * mebibyte, 30 * mebibyte, 30 * mebibyte}, 1},
        {{2 * mebibyte, 2 * mebibyte, 61 * mebibyte}, 1},  // the last pushes out one small block
        {{65 * mebibyte}, 1},
    };
    for (const auto& c : cases) {
        gx_release_retained_memory();
        std::vector<void*> blocks;
        // All blocks are allocated before the first is freed, or one kept block could serve
        // several of these requests.
        for (const uint32_t size : c.sizes) blocks.push_back(gx_alloc(size));
        for (void* block : blocks) gx_free(block);
        EXPECT_EQ(allocations_made_by([&] {
                      for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = gx_alloc(c.sizes[i]);
                  }),
                  c.not_kept)
            << c.sizes.size() << " blocks, the last of " << c.sizes.back();
        for (void* block : blocks) gx_free(block);
    }
    gx_release_retained_memory();
}

TEST(RetainedMemory, AThreadGivesBackWhatItKeptWhenItEnds) {
    const int live_before = live_blocks();
    int kept_by_the_thread = -1;
    std::thread([&] {
        gx_free(gx_alloc(mebibyte));
        // A count of 0 shows that the thread did keep its first block; otherwise the comparison of
        // live blocks would prove nothing.
        kept_by_the_thread = allocations_made_by([] { gx_free(gx_alloc(mebibyte)); });
    }).join();
    EXPECT_EQ(kept_by_the_thread, 0);
    // live_blocks releases the blocks of the calling thread only, so one left behind by the ended
    // thread would still count.
    EXPECT_EQ(live_blocks(), live_before);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(RetainedMemoryDeathTest, AKeptBlockCannotBeUsedAfterItWasFreed) {
    // The expected message is the one for poisoned memory, not for memory given back to the C
    // library. volatile keeps the compiler from dropping the write.
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(gx_alloc(mebibyte));
            gx_free(const_cast<char*>(block));
            block[0] = 1;
        },
        "use-after-poison");
}
#endif

}  // namespace
