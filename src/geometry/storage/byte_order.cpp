// The exported byte-order layer.
#include "geometry/storage/byte_order.hpp"

#include "runtime/report.hpp"
#include "vxgeo/stream.h"

namespace {

// Moves single values of 1, 2, 4 or 8 bytes between memory and a byte stream that is little-endian
// on every processor. The exported functions only pick a width and an order; decode and encode
// check both pointers, copy the bytes and return the position after them, so that calls can be
// chained. Signed, unsigned and floating values of one width share the same code, since bytes are
// moved and never converted.
constexpr reporter report{"vxgeo_port"};

// The default for `function` is evaluated where decode is called, so a report names the exported
// function. A null pointer gives a null result, and a chained call that is handed this null
// reports it in turn.
template <size_t Width>
const unsigned char* decode(const unsigned char* source, void* value, std::endian order = std::endian::little,
                            const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"source", source}, {"value", value}}, function)) return nullptr;
    copy_number<Width>(value, source, order);
    return source + Width;
}

// Nothing here knows how much room is left: the caller must have made sure of `Width` bytes at the
// target.
template <size_t Width>
unsigned char* encode(unsigned char* target, const void* value, std::endian order = std::endian::little,
                      const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"target", target}, {"value", value}}, function)) return nullptr;
    copy_number<Width>(target, value, order);
    return target + Width;
}

// Characters keep their order on every processor.
constexpr std::endian unswapped = std::endian::native;

}  // namespace

const unsigned char* vxgeo_port_decode_uc1(const unsigned char* source, void* value) {
    return decode<1>(source, value);
}
const unsigned char* vxgeo_port_decode_i2(const unsigned char* source, void* value) { return decode<2>(source, value); }
const unsigned char* vxgeo_port_decode_ui2(const unsigned char* source, void* value) {
    return decode<2>(source, value);
}
const unsigned char* vxgeo_port_decode_i4(const unsigned char* source, void* value) { return decode<4>(source, value); }
const unsigned char* vxgeo_port_decode_ui4(const unsigned char* source, void* value) {
    return decode<4>(source, value);
}
const unsigned char* vxgeo_port_decode_f4(const unsigned char* source, void* value) { return decode<4>(source, value); }
const unsigned char* vxgeo_port_decode_f8(const unsigned char* source, void* value) { return decode<8>(source, value); }
// With the native order nothing is reversed, so "VX02" stays as it is; a little-endian copy on a
// big-endian processor would make it "20XV".
const unsigned char* vxgeo_port_decode_uc4(const unsigned char* source, void* value) {
    return decode<4>(source, value, unswapped);
}

unsigned char* vxgeo_port_encode_uc1(unsigned char* target, const void* value) { return encode<1>(target, value); }
// The low byte goes first: 258, or 0x0102, is stored as 02 01.
unsigned char* vxgeo_port_encode_i2(unsigned char* target, const void* value) { return encode<2>(target, value); }
unsigned char* vxgeo_port_encode_ui2(unsigned char* target, const void* value) { return encode<2>(target, value); }
unsigned char* vxgeo_port_encode_i4(unsigned char* target, const void* value) { return encode<4>(target, value); }
unsigned char* vxgeo_port_encode_ui4(unsigned char* target, const void* value) { return encode<4>(target, value); }
unsigned char* vxgeo_port_encode_f4(unsigned char* target, const void* value) { return encode<4>(target, value); }
unsigned char* vxgeo_port_encode_f8(unsigned char* target, const void* value) { return encode<8>(target, value); }
unsigned char* vxgeo_port_encode_uc4(unsigned char* target, const void* value) {
    return encode<4>(target, value, unswapped);
}
