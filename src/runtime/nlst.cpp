// The generic list. Growing about doubles the capacity whatever the increment; shrinking happens in place.
//
// Most lists are short and never grow, so a short array shares one block of memory with its record.
#include <numeric>

#include "runtime/list.hpp"
#include "runtime/report.hpp"
#include "runtime/retained.hpp"
#include "runtime/sort.hpp"
#include "runtime/trace.hpp"

namespace {

constexpr const char* source_name = "gx_nlst";
constexpr reporter report{source_name};

constexpr uint32_t default_capacity = 16;
constexpr uint32_t default_increment = 16;
constexpr uint64_t most_inner_bytes = 512;
constexpr int dump_level = 10;
constexpr int dump_line_level = 16;

uint32_t increment_or_default(uint32_t increment) { return increment ? increment : default_increment; }

size_t bytes_of(const nlst& list, uint32_t n) { return size_t{n} * list.size; }

unsigned char* slot_at(const nlst& list, uint32_t row) {
    return static_cast<unsigned char*>(list.array) + bytes_of(list, row);
}

// The subtraction is unsigned, so an address below the array wraps to a huge value and one
// comparison tests both ends. Spare slots do not count, and an empty list holds no address.
bool holds_address(const nlst& list, const void* address) {
    return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(list.array) < bytes_of(list, list.tally);
}

void zero_spare_slots(nlst& list) {
    std::memset(slot_at(list, list.tally), 0, bytes_of(list, list.capacity - list.tally));
}

bool has_inner_array(const nlst& list) { return list.array == &list + 1; }

// A copy of the record with room behind it: at least a byte, so that no other block can pass for an inner array.
nlst* allocate_record(const nlst& record, uint64_t inner_bytes = 0) {
    void* block = allocate_items(1, sizeof(nlst) + std::max<uint64_t>(inner_bytes, 1));
    return block ? std::construct_at(static_cast<nlst*>(block), record) : nullptr;
}

// An empty list whose array is not yet zeroed.
nlst* create(uint32_t size, uint64_t capacity, uint32_t increment, nlst_dump_function dump) {
    const nlst record{size, static_cast<uint32_t>(capacity), increment, 0, nullptr, dump};
    // The first test also keeps the product from wrapping. Sixteen slots of 32 bytes make 512 and
    // share the record's block; sixteen of 40 make 640 and get an array of their own.
    if (capacity <= most_inner_bytes && capacity * size <= most_inner_bytes) {
        nlst* list = allocate_record(record, capacity * size);
        if (list) list->array = list + 1;
        return list;
    }
    // A capacity beyond 32 bits is refused here, so the record with its narrowed capacity is never
    // used. The array is freed again if the record cannot be had.
    owned<void> array(allocate_items(capacity, size));
    nlst* list = array ? allocate_record(record) : nullptr;
    if (list) list->array = array.release();
    return list;
}

bool has_room(const nlst& list, uint64_t n) { return list.tally + n <= list.capacity; }

// Leaves the new slots untouched, so that a long list costs only the memory that it fills.
bool enlarge(nlst& list, uint64_t n) {
    // With tally and capacity 16, increment 16 and n = 1 this gives (1 + 1) * 16 + 16 + 1 = 49.
    // The increment must not be zero, which increment_or_default sees to.
    const uint64_t capacity = (uint64_t{list.tally} / list.increment + 1) * list.increment + list.capacity + n;
    // An inner array is part of the record's block and cannot be reallocated by itself, so null
    // asks for a fresh one. The list is changed only once this has succeeded.
    void* larger = reallocate_items(has_inner_array(list) ? nullptr : list.array, capacity, list.size);
    if (!larger) return false;
    // This must come before the array pointer changes, since the test compares that pointer with
    // the record's end.
    if (has_inner_array(list)) std::memcpy(larger, list.array, bytes_of(list, list.tally));
    list.array = larger;
    list.capacity = static_cast<uint32_t>(capacity);
    return true;
}

// Unlike make_room, this zeroes the new spare slots. When there is already room, nothing is
// touched.
bool grow(nlst& list, uint64_t n) {
    if (has_room(list, n)) return true;
    if (!enlarge(list, n)) return false;
    zero_spare_slots(list);
    return true;
}

// With increment 16 and capacity 49, a tally of 32 changes nothing, while 31 lowers the capacity
// to (31 / 16 + 1) * 16 + 1 = 33. The first test keeps the subtraction from wrapping, and the
// result always stays above the tally.
void shrink(nlst& list) {
    if (list.capacity <= list.increment || list.tally + uint64_t{1} >= list.capacity - list.increment) return;
    list.capacity = (list.tally / list.increment + 1) * list.increment + 1;
    // An inner array only has its capacity lowered, because its bytes belong to the record's
    // block. Any other array may move, so the address is taken anew.
    if (!has_inner_array(list)) list.array = shrink_allocation(list.array, bytes_of(list, list.capacity));
    zero_spare_slots(list);
}

// Puts n elements in the place of the `replaced` ones at the row; n is at least `replaced`.
bool splice(nlst& list, uint32_t row, uint32_t replaced, const void* source, uint32_t n) {
    if (n == 0) return true;
    owned<void> copy;  // making room would move a source that lies in the list itself
    // When n equals `replaced`, nothing grows or shifts, and the memmove below copes with any
    // overlap; only a real insertion needs the copy.
    if (n > replaced && holds_address(list, source)) {
        copy.reset(allocate_items(n, list.size));
        if (!copy) return false;
        source = std::memcpy(copy.get(), source, bytes_of(list, n));
    }
    if (!grow(list, n - replaced)) return false;
    const uint32_t tail = row + replaced;
    // The tail has to move before the source is written, or the new elements would overwrite it.
    if (n > replaced) std::memmove(slot_at(list, row + n), slot_at(list, tail), bytes_of(list, list.tally - tail));
    std::memmove(slot_at(list, row), source, bytes_of(list, n));
    list.tally += n - replaced;
    return true;
}

// The default argument is evaluated where the call stands, so a report names the list operation
// that was called and not this helper. An empty list has no valid row.
bool check_row(const nlst* list, uint32_t row, const char* function = __builtin_FUNCTION()) {
    if (!list) return report.bad_argument("lst", function);
    return row < list->tally || report.bad_argument("row", function);
}

// A row equal to the tally is allowed here, unlike in check_row: writing there appends.
bool check_write(const nlst* list, const void* source, uint32_t row, const char* function = __builtin_FUNCTION()) {
    if (!list) return report.bad_argument("lst", function);
    if (!source) return report.bad_argument("datum", function);
    return row <= list->tally || report.bad_argument("row", function);
}

bool add(nlst* list, const void* source, uint32_t n, const char* function = __builtin_FUNCTION()) {
    if (!source) return report.bad_argument("datum", function);
    if (!list) return report.bad_argument("lst", function);
    return splice(*list, list->tally, 0, source, n);
}

void trace_line(const char* format, uint32_t value = 0) {
    gx_trace(dump_line_level, source_name, __LINE__, "nlst_dump", format, value);
}

}  // namespace

bool make_room(nlst*& list, size_t element_size, uint64_t n) {
    assert(!list || list->size == element_size);
    if (list) return has_room(*list, n) || enlarge(*list, n);
    // At least one slot, so that asking for no room still creates a list. The increment plays no
    // part in this first capacity, only in later growth and shrinking.
    list = create(static_cast<uint32_t>(element_size), std::max<uint64_t>(n, 1), default_increment, nullptr);
    return list != nullptr;
}

nlst* nlst_alloc(uint32_t size, uint32_t capacity, uint32_t increment, nlst_dump_function dump) {
    if (size == 0) {
        report.bad_argument("size");
        return nullptr;
    }
    // A given capacity gets one slot more, and zero means 16 slots. The sum is made in 64 bits, so
    // the largest capacity fails as an allocation instead of wrapping to zero.
    nlst* list =
        create(size, capacity ? capacity + uint64_t{1} : default_capacity, increment_or_default(increment), dump);
    if (list) zero_spare_slots(*list);
    return list;
}

nlst* nlst_alloc_with_array(uint32_t size, void* array, uint32_t count, uint32_t increment, nlst_dump_function dump) {
    if (const char* bad = size == 0 ? "size" : !array ? "array" : count == 0 ? "count" : nullptr) {
        report.bad_argument(bad);
        return nullptr;
    }
    // The list starts full, its capacity being its tally, so the next element added makes it grow.
    // The array must come from gx_alloc because growing reallocates it and nlst_free releases it.
    return allocate_record({size, count, increment_or_default(increment), count, array, dump});
}

// nlst_free relies on this when it frees the record without checking whether the block should be
// kept. Raising most_inner_bytes too far stops the build here.
static_assert(sizeof(nlst) + most_inner_bytes < retained_block_least, "a list record is too small to keep");

int nlst_free(nlst* list) {
    if (!list) return report.bad_argument("lst");
    // An inner array goes with the record's block. Whatever the elements own is left to the
    // caller.
    if (!has_inner_array(*list)) gx_free(list->array);
    free_small_block(list);  // a record holds at most a short array
    return 1;
}

uint32_t nlst_tally(const nlst* list) { return list ? list->tally : report.bad_argument("lst"); }

// The pointer leads into the list's own array, so it may dangle once the list grows or shrinks.
void* nlst_index(const nlst* list, uint32_t row) { return check_row(list, row) ? slot_at(*list, row) : nullptr; }

int nlst_get(const nlst* list, void* out, uint32_t row) { return nlst_get_many(list, out, row, 1) == 1; }

uint32_t nlst_get_many(const nlst* list, void* out, uint32_t row, uint32_t n) {
    if (!check_row(list, row)) return 0;
    if (!out) return report.bad_argument("datum");
    // A count past the end is cut short: with 5 elements, row 3 and n = 10, two are copied.
    // check_row has ensured that the subtraction cannot wrap.
    n = std::min(n, list->tally - row);
    std::memmove(out, slot_at(*list, row), bytes_of(*list, n));
    return n;
}

// The copy holds exactly the elements in use and belongs to the caller, who releases it with
// gx_free. An empty list is reported just like a null one.
void* nlst_core(const nlst* list) {
    if (count_of(list) == 0) {
        report.bad_argument("lst");
        return nullptr;
    }
    void* copy = allocate_items(list->tally, list->size);
    return copy ? std::memcpy(copy, list->array, bytes_of(*list, list->tally)) : nullptr;
}

int nlst_add(nlst* list, const void* element) { return add(list, element, 1); }

int nlst_add_many(nlst* list, const void* elements, uint32_t n) { return add(list, elements, n); }

int nlst_append(nlst* list, const nlst* other) {
    if (!other) return report.bad_argument("alst");
    if (list && list->size != other->size) return report.bad_argument("alst");
    // A list may be appended to itself: splice sees that the source lies inside and copies it
    // before making room.
    return add(list, other->array, other->tally);
}

int nlst_insert(nlst* list, const void* element, uint32_t row) { return nlst_insert_many(list, element, row, 1); }

int nlst_insert_many(nlst* list, const void* elements, uint32_t row, uint32_t n) {
    return check_write(list, elements, row) && splice(*list, row, 0, elements, n);
}

int nlst_replace(nlst* list, const void* element, uint32_t row) { return nlst_replace_many(list, element, row, 1); }

int nlst_replace_many(nlst* list, const void* elements, uint32_t row, uint32_t n) {
    // Elements that run past the end extend the list. With 5 elements, row 3 and n = 4, two are
    // replaced, two are added and the tally becomes 7.
    return check_write(list, elements, row) && splice(*list, row, std::min(n, list->tally - row), elements, n);
}

int nlst_remove(nlst* list, uint32_t row) { return nlst_remove_many(list, row, 1); }

int nlst_remove_many(nlst* list, uint32_t row, uint32_t n) {
    if (!check_row(list, row)) return 0;
    // A count that is too large is refused, not cut short as in nlst_get_many.
    if (n > list->tally - row) return report.bad_argument("count");
    std::memmove(slot_at(*list, row), slot_at(*list, row + n), bytes_of(*list, list->tally - row - n));
    list->tally -= n;
    shrink(*list);
    return 1;
}

// Also gives back spare room, which nlst_vtrunc does not. An n at or above the tally changes
// nothing and still answers 1.
int nlst_trunc(nlst* list, uint32_t n) {
    if (!list) return report.bad_argument("lst");
    if (n < list->tally) {
        list->tally = n;
        shrink(*list);
    }
    return 1;
}

int nlst_vtrunc(nlst* list, uint32_t n) {
    // n must be an existing row, so the current tally itself is refused, and so is 0 for an empty
    // list.
    if (!check_row(list, n)) return 0;
    list->tally = n;
    return 1;
}

int nlst_exec(nlst* list, nlst_exec_function function, void* context) {
    if (!list) return report.bad_argument("lst");
    if (!function) return report.bad_argument("function");
    int answer = 1;
    // The first answer other than 1 ends the walk and is returned; an empty list answers 1. Tally
    // and slot address are read anew for each row.
    for (uint32_t row = 0; answer == 1 && row < list->tally; ++row) answer = function(slot_at(*list, row), context);
    return answer;
}

// The elements' size is known only now, so their rows are sorted and the elements moved once.
int nlst_sort(nlst* list, nlst_compare_function compare) {
    if (!list) return report.bad_argument("lst");
    // Fewer than two elements are already in order, so the comparison function is not even
    // checked.
    if (list->tally < 2) return 1;
    if (!compare) return report.bad_argument("compare");

    scratch_list<uint32_t> rows;
    scratch_list<unsigned char> sorted;
    // Both buffers are obtained before anything moves, so a failure leaves the list in its old
    // order.
    if (!rows.resize_uninitialised(list->tally) || !sorted.resize_uninitialised(bytes_of(*list, list->tally))) return 0;
    std::iota(rows.begin(), rows.end(), 0);
    // Only row numbers move here, while the elements stay put: 30, 10, 20 gives the rows 1, 2, 0.
    sort_stably(rows, [&](uint32_t a, uint32_t b) { return compare(slot_at(*list, a), slot_at(*list, b)) < 0; });

    unsigned char* out = sorted.data();
    for (const uint32_t row : rows) out = std::copy_n(slot_at(*list, row), list->size, out);
    std::memcpy(list->array, sorted.data(), sorted.size());
    return 1;
}

// A binary search, so the list must already be in the order that `compare` defines. The key is
// passed first and the element second. Among equal elements it returns the one it meets first
// while halving: in 10, 20, 20, 20, 30 the key 20 finds row 2, not row 1.
void* nlst_find(const nlst* list, const void* key, nlst_compare_function compare) {
    if (const char* bad = !list ? "lst" : !key ? "key" : !compare ? "compare" : nullptr) {
        report.bad_argument(bad);
        return nullptr;
    }
    for (uint32_t low = 0, high = list->tally; low < high;) {
        const uint32_t middle = low + (high - low) / 2;
        const int order = compare(key, slot_at(*list, middle));
        if (order == 0) return slot_at(*list, middle);
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return nullptr;
}

int nlst_where(const nlst* list, const void* element, uint32_t* row) {
    if (!report.given({{"lst", list}, {"item", element}, {"row", row}})) return 0;
    // An element outside the list is no error: the answer is 1 and *row keeps its value, so a
    // caller that must tell the cases apart sets it beforehand.
    if (!holds_address(*list, element)) return 1;
    const auto offset = static_cast<size_t>(static_cast<const unsigned char*>(element) - slot_at(*list, 0));
    *row = static_cast<uint32_t>(offset / list->size);
    // The address must be the start of an element. With a size of 8, offset 16 is row 2, while
    // offset 20 leaves 4 over and is reported, after *row has been set to 2.
    return offset % list->size == 0 || report.bad_argument("item");
}

uint32_t nlst_set_inc(nlst* list, uint32_t increment) {
    if (!list) return report.bad_argument("lst");
    // Zero selects the default increment. The capacity is left alone until the list next grows or
    // shrinks.
    return std::exchange(list->increment, increment_or_default(increment));
}

uint32_t nlst_get_inc(const nlst* list) { return list ? list->increment : report.bad_argument("lst"); }

int nlst_adjust(nlst* list, uint32_t n, int grow_flag) {
    if (!list) return report.bad_argument("lst");
    // n counts the slots wanted beyond the tally, not in all. Any flag other than 1 shrinks the
    // list and ignores n.
    if (grow_flag == 1) return grow(*list, n);
    shrink(*list);
    return 1;
}

int nlst_dump(const nlst* list) {
    if (!list) return report.bad_argument("lst");
    if (!gx_trace_level_ok(dump_level)) return 1;
    trace_line("List: 0x%x", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list)));
    trace_line("\tSize     = %lu", list->size);
    trace_line("\tCapacity = %lu", list->capacity);
    trace_line("\tTally    = %lu", list->tally);
    // Without a dump function only the header lines above are traced.
    if (!list->dump || list->tally == 0) return 1;

    trace_line("\tElements:");
    int answer = 1;
    for (uint32_t row = 0; answer == 1 && row < list->tally; ++row) {
        trace_line("\t\t[%05d]: ", row);
        // As in nlst_exec, an answer other than 1 ends the walk and becomes the result.
        answer = list->dump(slot_at(*list, row));
    }
    return answer;
}
