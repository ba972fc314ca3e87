/*
 * Tests an untyped C list, through the nlst calls and its typed wrappers, and the stable sort and
 * selection for vectors. The lists are mostly built by counting up from zero, so an element's
 * value tells where it came from. Refusals are checked both by the returned value and by the codes
 * reported. Sorting is compared with the standard library, and repeated with failing allocations
 * to show that the result does not depend on getting memory.
 */
#include "runtime/list.hpp"

#include <cmath>
#include <numeric>
#include <random>

#include "runtime/sort.hpp"
#include "support/allocation.hpp"
#include "support/output.hpp"

namespace {

// Holds 0 to count - 1. Passing the address of the loop variable works because the list copies the
// element's bytes.
owned_list<int> counting_list(int count) {
    owned_list<int> list(nlst_alloc(sizeof(int), 0, 0, nullptr));
    for (int i = 0; i < count; ++i) nlst_add(list.get(), &i);
    return list;
}

std::vector<int> values_of(const owned_list<int>& list) { return {list.begin(), list.end()}; }

// Values with the same tens compare as equal, which makes stability visible: 12 and 11 tie, yet
// can be told apart. Dividing first also keeps the difference within the range of int.
int compare_tens(const void* a, const void* b) {
    return *static_cast<const int*>(a) / 10 - *static_cast<const int*>(b) / 10;
}

TEST(List, GrowsAndShrinksByItsRuleWithZeroedSpareSlots) {
    EXPECT_EQ(counting_list(16).get()->capacity, 16u);
    const owned_list<int> list = counting_list(17);
    // The seventeenth element no longer fits in 16 slots; the new array has 49, of which 32 are
    // spare.
    EXPECT_EQ(list.get()->capacity, 49u);
    EXPECT_EQ(std::count(list.data() + 17, list.data() + 49, 0), 32);

    ASSERT_EQ(nlst_trunc(list.get(), 10), 1);
    EXPECT_EQ(list.get()->capacity, 17u);
    EXPECT_EQ(values_of(list), values_of(counting_list(10)));
    // These slots held 10 to 16 before the cut, so shrinking has to clear them and not just lower
    // the count.
    EXPECT_EQ(std::count(list.data() + 10, list.data() + 17, 0), 7);
}

TEST(List, EditsMayTakeTheirSourceFromTheListItself) {
    // With 16 of 16 slots used, the insertion must grow the array while its source points into
    // that same array. The value 15 has to survive the move.
    const owned_list<int> full = counting_list(16);
    ASSERT_EQ(nlst_insert(full.get(), nlst_index(full.get(), 15), 0), 1);
    EXPECT_EQ(full[0], 15);

    const owned_list<int> list = counting_list(3);
    nlst_append(list.get(), list.get());
    // Appending the list to itself gives 0 1 2 0 1 2. Writing the first two elements at row 5
    // replaces the last one and extends the list by one, to 0 1 2 0 1 0 1; removing row 1 then
    // leaves the expected six.
    nlst_replace_many(list.get(), list.data(), 5, 2);
    nlst_remove(list.get(), 1);
    EXPECT_EQ(values_of(list), (std::vector{0, 2, 0, 1, 0, 1}));
}

TEST(List, BadArgumentsAreReportedOnceAndChangeNothing) {
    const owned_list<int> owner = counting_list(5);
    const owned_list<double> other(nlst_alloc(sizeof(double), 1, 1, nullptr));
    nlst* list = owner.get();
    int value = 0;
    uint32_t row = 0;
    // The bool return type lets calls that give a pointer and calls that give a number share one
    // check, since null and 0 both become false.
    const std::function<bool()> calls[] = {
        [&] { return nlst_tally(nullptr); },
        [&] { return nlst_alloc(0, 1, 1, nullptr); },
        [&] { return nlst_index(list, 5); },
        [&] { return nlst_add(list, nullptr); },
        [&] { return nlst_insert(list, &value, 6); },
        [&] { return nlst_replace(list, &value, 6); },
        [&] { return nlst_remove_many(list, 1, UINT32_MAX); },
        [&] { return nlst_vtrunc(list, 5); },
        [&] { return nlst_append(list, other.get()); },
        [&] { return nlst_core(other.get()); },
        [&] { return nlst_where(list, static_cast<char*>(list->array) + 5, &row); },
        [&] { return nlst_where(list, list->array, nullptr); },
    };
    for (const auto& call : calls) EXPECT_EQ(reported_codes([&] { EXPECT_FALSE(call()); }), "UVX_1");
    // 24 * 178956970 is 4294967280, only 16 below 2^32: the product itself does not wrap, and the
    // size is still refused.
    EXPECT_EQ(reported_codes([] { EXPECT_FALSE(nlst_alloc(24, 178956970, 0, nullptr)); }), "UVX_0");
    EXPECT_EQ(reported_codes([&] { EXPECT_FALSE(nlst_adjust(list, UINT32_MAX, 1)); }), "UVX_0");
    EXPECT_EQ(values_of(owner), values_of(counting_list(5)));
}

TEST(List, SortsStablyAndFinds) {
    owned_list<int> list;
    ASSERT_TRUE(list.append_all(std::vector{31, 12, 30, 5, 11}));
    ASSERT_EQ(nlst_sort(list.get(), compare_tens), 1);
    EXPECT_EQ(values_of(list), (std::vector{5, 12, 11, 31, 30}));

    // By tens, 0 matches the 5 in row 0, while 20 falls between the tens and the thirties. The row
    // starts at 9 so that a result of 0 must have been written.
    const int present = 0, absent = 20;
    uint32_t row = 9;
    EXPECT_EQ(nlst_find(list.get(), &absent, compare_tens), nullptr);
    EXPECT_EQ(nlst_where(list.get(), nlst_find(list.get(), &present, compare_tens), &row), 1);
    EXPECT_EQ(row, 0u);
}

TEST(List, DumpsItsSizesAndElementsUntilOneRefuses) {
    const owned_list<int> list = counting_list(3);
    // An answer of 1 lets the dump go on. Element 1 answers 7, so its label is the last one
    // printed and 7 becomes the result of the whole dump.
    list.get()->dump = [](void* element) { return *static_cast<int*>(element) == 0 ? 1 : 7; };
    const std::string text = captured_output([&] { EXPECT_EQ(nlst_dump(list.get()), 7); });
    EXPECT_TRUE(text.ends_with("\tTally    = 3\n\tElements:\n\t\t[00000]: \n\t\t[00001]: \n")) << text;
}

TEST(List, AFailedAllocationKeepsWhatWasAppended) {
    for_each_failing_allocation([] {
        owned_list<int> stored;
        scratch_list<int> scratch;
        // If the second append fails, stored is one element longer than scratch, so the comparison
        // below runs over the length of the moved list.
        for (int i = 0; i < 1000 && stored.append(i) && scratch.append(i);) ++i;
        const scratch_list<int> moved = std::move(scratch);
        EXPECT_EQ(moved.size() < 1000, allocation_has_failed());
        for (uint32_t i = 0; i < moved.size(); ++i) ASSERT_EQ(moved[i], stored[i]);
    });
}

// Runs that are already in order are merged as they are found; falling ones are reversed only where no two items tie.
TEST(Sort, IsStableWithOrWithoutMemoryAndSafeWithNaN) {
    const int n = 3000;
    std::mt19937 random(1);
    std::vector<int> shuffled(n), rising_runs(n), falling_runs(n), organ_pipe(n), sawtooth(n);
    for (int i = 0; i < n; ++i) {
        shuffled[i] = static_cast<int>(random() % 1000);
        rising_runs[i] = (i * 7) % 1000;
        falling_runs[i] = 999 - i % 500;  // ties by tens inside every falling run
        // Climbs to 2998 and falls back, so each value occurs once in either half.
        organ_pipe[i] = std::min(i, n - 1 - i) * 2;
        sawtooth[i] = (i % 37) * 30 + i / 100;
    }
    const auto by_tens = [](int a, int b) { return a / 10 < b / 10; };
    for (const std::vector<int>& input : {shuffled, rising_runs, falling_runs, organ_pipe, sawtooth}) {
        std::vector<int> expected = input;
        // Computed outside the failing runs, so that only the sort under test meets refused
        // allocations.
        std::stable_sort(expected.begin(), expected.end(), by_tens);
        for_each_failing_allocation([&] {
            std::vector<int> sorted = input;
            sort_stably(sorted, by_tens);
            EXPECT_EQ(sorted, expected);
        });
    }

    std::vector<double> numbers(shuffled.begin(), shuffled.end());
    // NaN compares false with everything, so no order can be expected; the count only shows that
    // none of the 1000 was lost or duplicated.
    for (size_t i = 0; i < numbers.size(); i += 3) numbers[i] = NAN;
    sort_stably(numbers);
    EXPECT_EQ(std::count_if(numbers.begin(), numbers.end(), [](double x) { return std::isnan(x); }), 1000);
}

TEST(Sort, SelectsTheItemThatTheSortPutsAtAPlace) {
    std::mt19937 random(7);
    std::vector<int> shuffled(2000);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::vector<int> organ_pipe(2000);
    // Even numbers rise in the first half and odd ones fall in the second, so all 2000 values are
    // distinct. The strict comparison before place k below relies on that.
    for (int i = 0; i < 2000; ++i) organ_pipe[i] = std::min(i, 1999 - i) * 2 + (i >= 1000);
    std::vector<int> descending(2000);
    std::iota(descending.rbegin(), descending.rend(), 0);
    const std::vector<int> inputs[] = {shuffled, organ_pipe, descending, {shuffled.begin(), shuffled.begin() + 9}};
    for (const std::vector<int>& input : inputs) {
        for (const size_t k : {size_t{0}, input.size() / 3, input.size() - 1}) {
            std::vector<int> items = input;
            select_in_order(items, k);
            std::vector<int> sorted = input;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(items[k], sorted[k]) << "of " << input.size();
            // Selection promises more than the item at k: smaller items lie before it and none of
            // those after it is smaller, though neither side need be sorted.
            EXPECT_TRUE(std::all_of(items.begin(), items.begin() + k, [&](int x) { return x < items[k]; }));
            EXPECT_TRUE(std::all_of(items.begin() + k, items.end(), [&](int x) { return x >= items[k]; }));
        }
    }

    // Ties that split nothing, and a NaN, still leave every item in the range.
    std::vector<double> numbers(3000, 1);
    for (size_t i = 0; i < numbers.size(); i += 3) numbers[i] = NAN;
    select_in_order(numbers, 1500);
    EXPECT_EQ(std::count_if(numbers.begin(), numbers.end(), [](double x) { return std::isnan(x); }), 1000);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 1.0), 2000);
}

}  // namespace
