// Bit arrays and list merging.
#include "engine/core/containers.hpp"

#include "engine/core/chain.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_ba"};

owned<uint8_t[]> cleared_bits(uint32_t last_bit) {
    const size_t size = last_bit / 8 + 1;
    owned<uint8_t[]> bits = allocate_array<uint8_t>(size);
    if (bits) std::memset(bits.get(), 0, size);
    return bits;
}

template <class T>
bool append_list(nlst*& target, const nlst* source) {
    return count_of(source) == 0 || append_all(target, elements<T>(source));
}

}  // namespace

int gx_te_ba_alloc(gx_te_ba& array, uint32_t nbits) {
    if (nbits == 0) return report.engine_fault();
    array.bits = cleared_bits(nbits).release();
    array.nbits = array.bits ? nbits : 0;
    return array.bits != nullptr;
}

void gx_te_ba_free(gx_te_ba& array) {
    gx_free(array.bits);
    gx_te_ba_reset(array);
}

int gx_te_ba_test_and_set(gx_te_ba& array, uint32_t bit, bool& was_set) {
    if (!array.bits || bit > array.nbits) return report.engine_fault();
    was_set = bit_is_set(array.bits, bit);
    set_bit(array.bits, bit);
    return 1;
}

owned<uint8_t[]> gx_te_bitmap_alloc(int32_t n) { return n < 1 ? nullptr : cleared_bits(n); }

int gx_te_merge_points_lists(nlst*& target, const nlst* source) { return append_list<gx_te_coord>(target, source); }

int gx_te_merge_coordinates_lists(nlst*& target, const nlst* source) { return append_list<st_coord>(target, source); }

void gx_te_list_of_list_free(nlst*& lists) {
    for (nlst*& inner : elements<nlst*>(lists)) discard_list(inner);
    discard_list(lists);
}
