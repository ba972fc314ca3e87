/*
 * Tests a byte stream and the fixed-width number encoders and decoders. A stream is either
 * allocated and written, growing as it goes, or opened over existing bytes and read; closing it
 * hands the bytes back. In both directions the first four bytes hold the total length,
 * little-endian and counting themselves, and reads stop where that length ends.
 */
#include "vxgeo/stream.h"

#include <gtest/gtest.h>

#include "support/bytes.hpp"
#include "support/null_arguments.hpp"

namespace {

TEST(Stream, GrowsWhileWritingAndStoresItsLength) {
    vxgeo_blob out;
    ASSERT_EQ(vxgeo_blob_alloc(&out, 0), 1);
    const uint32_t placeholder = 0;
    const double one = 1;
    // Reserves the four bytes that closing overwrites with the final length.
    vxgeo_blob_write_ui4(&out, &placeholder);
    EXPECT_EQ(out.capacity, 132u);
    vxgeo_blob_write_uc4(&out, "VX02");
    vxgeo_blob_write_f8(&out, &one);
    vxgeo_blob_write_bulk(&out, "dropped", 7);
    // The content is 4 + 4 + 8 + 7 = 23 bytes, so 24 lies past its end, while 16 is just after the
    // double. The stream ends at its position, not at the furthest byte written: one byte at 16
    // makes the length 17, or 0x11, and nothing of "dropped" survives.
    EXPECT_EQ(vxgeo_blob_seek(&out, 24), 0);
    EXPECT_EQ(vxgeo_blob_seek(&out, 16), 1);
    vxgeo_blob_write_bulk(&out, "x", 1);
    EXPECT_EQ(take_blob(vxgeo_blob_close(&out)), std::string("\x11\0\0\0VX02\0\0\0\0\0\0\xF0\x3Fx", 17));
}

TEST(Stream, NeverReadsPastItsContentOrWritesToIt) {
    static constexpr unsigned char constant[] = {10, 0, 0, 0, 7, 0, 0, 0, 'a', 'b'}, too_short[] = {3, 0, 0, 0};
    vxgeo_blob in;
    int32_t value = 0;
    void* rest = nullptr;
    uint32_t size = 0;
    vxgeo_blob_open(&in, constant);
    EXPECT_EQ(vxgeo_blob_read_i4(&in, &value), 1);
    // Of ten bytes, the length and one integer leave two, too few for another. The refused read
    // keeps both value and position, so the bulk read still gets "ab".
    EXPECT_EQ(vxgeo_blob_read_i4(&in, &value), 0);
    EXPECT_EQ(value, 7);
    ASSERT_EQ(vxgeo_blob_read_bulk(&in, &rest, &size), 1);
    EXPECT_EQ(take_bytes(rest, size), "ab");
    EXPECT_EQ(vxgeo_blob_done(&in), 1);
    EXPECT_EQ(vxgeo_blob_close(&in), constant);

    // A length of 3 cannot even cover its own four-byte field, so there is nothing to read.
    vxgeo_blob_open(&in, too_short);
    EXPECT_EQ(vxgeo_blob_read_uc1(&in, &value), 0);
    EXPECT_EQ(vxgeo_blob_read_bulk(&in, &rest, &size), 0);
}

TEST(ByteOrder, IsLittleEndianAtAnyAlignment) {
    unsigned char buffer[7] = {};
    const int16_t narrow = -2;
    const uint32_t wide = 0x01020304;
    // The encoders return the place after their last byte, so calls can be nested: offsets 1 and 2
    // take the i2, 3 to 6 the ui4.
    EXPECT_EQ(vxgeo_port_encode_ui4(vxgeo_port_encode_i2(buffer + 1, &narrow), &wide), buffer + 7);
    EXPECT_EQ(std::string(buffer + 1, buffer + 7), "\xFE\xFF\4\3\2\1");
    uint32_t read = 0;
    EXPECT_EQ(vxgeo_port_decode_ui4(buffer + 3, &read), buffer + 7);
    EXPECT_EQ(read, wide);
}

TEST(Stream, RefusesNullPointers) {
    // The first byte is 64 and the others zero, which gives a valid length for the whole array.
    unsigned char bytes[64] = {sizeof bytes};
    vxgeo_blob stream{};
    double value[2] = {};
    void* copy = nullptr;
    uint32_t size = 0;
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<std::remove_const_t<std::remove_pointer_t<T>>, vxgeo_blob>) {
            // Opened anew for each argument, so a call that closes or frees the stream cannot
            // spoil the next one.
            vxgeo_blob_open(&stream, bytes);
            return &stream;
        } else if constexpr (std::is_same_v<T, void**>) {
            return &copy;
        } else if constexpr (std::is_same_v<T, uint32_t*>) {
            return &size;
        } else if constexpr (std::is_same_v<std::remove_const_t<std::remove_pointer_t<T>>, unsigned char>) {
            return bytes;
        } else if constexpr (std::is_pointer_v<T>) {
            // Numbers pass through untyped pointers; two doubles are large and aligned enough for
            // each width used here.
            return value;
        } else {
            return T{};
        }
    };
    EXPECT_NULLS_REFUSED(vxgeo_blob_alloc, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_blob_close, supply, nullptr);
    EXPECT_NULLS_REFUSED(vxgeo_blob_free, supply, nullptr);
    EXPECT_NULLS_REFUSED(vxgeo_blob_open, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_blob_get_size, supply, 0u);
    EXPECT_NULLS_REFUSED(vxgeo_blob_seek, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_blob_tell, supply, 0u);
    EXPECT_NULLS_REFUSED(vxgeo_blob_done, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_blob_read_bulk, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_blob_write_bulk, supply, 0);
    // The functions can share a braced list only because their signatures are identical.
    for (const auto read : {vxgeo_blob_read_uc1, vxgeo_blob_read_uc4, vxgeo_blob_read_f4, vxgeo_blob_read_i4,
                            vxgeo_blob_read_ui4, vxgeo_blob_read_f8}) {
        expect_nulls_refused("a read", read, supply, 0);
    }
    for (const auto write : {vxgeo_blob_write_uc1, vxgeo_blob_write_uc4, vxgeo_blob_write_f4, vxgeo_blob_write_i4,
                             vxgeo_blob_write_ui4, vxgeo_blob_write_f8}) {
        expect_nulls_refused("a write", write, supply, 0);
    }
    for (const auto decode :
         {vxgeo_port_decode_uc1, vxgeo_port_decode_uc4, vxgeo_port_decode_i2, vxgeo_port_decode_ui2,
          vxgeo_port_decode_i4, vxgeo_port_decode_ui4, vxgeo_port_decode_f4, vxgeo_port_decode_f8}) {
        expect_nulls_refused("a decoding", decode, supply, nullptr);
    }
    for (const auto encode :
         {vxgeo_port_encode_uc1, vxgeo_port_encode_uc4, vxgeo_port_encode_i2, vxgeo_port_encode_ui2,
          vxgeo_port_encode_i4, vxgeo_port_encode_ui4, vxgeo_port_encode_f4, vxgeo_port_encode_f8}) {
        expect_nulls_refused("an encoding", encode, supply, nullptr);
    }
}

}  // namespace
