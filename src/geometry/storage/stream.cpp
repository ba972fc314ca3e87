// The byte stream over a length-prefixed buffer.
#include "geometry/storage/stream.hpp"

#include <utility>

#include "runtime/memory.hpp"
#include "runtime/report.hpp"

namespace {

// Manages a growing byte buffer whose first four bytes hold its total length, prefix included. A
// stream starts with vxgeo_blob_alloc for a new buffer or vxgeo_blob_open over an existing blob,
// and the calls share its base, cursor, used size and capacity. Typed calls end in read_fields and
// write_fields, which move the cursor but do not update the prefix. That is left to
// vxgeo_blob_close and vxgeo_blob_write_bulk, so a blob built from typed writes must be closed
// before its length is read.
constexpr reporter report{"vxgeo_blob"};

constexpr uint32_t prefix_size = sizeof(uint32_t);
// Spare room added to a request when growing, so that a run of small writes into a small buffer
// does not reallocate each time.
constexpr uint32_t growth_slack = 128;

// Only when it differs, so that closing a stream that was opened for reading leaves read-only memory alone.
void store_prefix(vxgeo_blob& stream) {
    if (vxgeo_blob_get_size(stream.base) != stream.used) copy_number<prefix_size>(stream.base, &stream.used);
}

// The default argument takes the name of the calling function, so a rejected pointer is reported
// under the public function's name. The value is filled by memcpy after the whole number was read:
// it needs no alignment and stays untouched when the blob is too short.
template <class Bits>
int read_value(vxgeo_blob* stream, void* value, const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"stream", stream}, {"value", value}}, function)) return 0;
    Bits bits;
    if (!read_fields(*stream, bits)) return 0;
    std::memcpy(value, &bits, sizeof bits);
    return 1;
}

template <class Bits>
int write_value(vxgeo_blob* stream, const void* value, const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"stream", stream}, {"value", value}}, function)) return 0;
    Bits bits;
    std::memcpy(&bits, value, sizeof bits);
    return write_fields(*stream, bits);
}

}  // namespace

int vxgeo_blob_alloc(vxgeo_blob* stream, uint32_t size) {
    if (!report.given({{"stream", stream}})) return 0;
    // At least the prefix is allocated, because closing the stream looks at four bytes even if
    // fewer were asked for. The capacity still records the requested size: with size 0, a first
    // write of 4 bytes grows it to 0 + 4 + 128 = 132.
    stream->base = allocate_array<unsigned char>(std::max(size, prefix_size)).release();
    if (!stream->base) return 0;
    // store_prefix compares the prefix before it writes, so these bytes need a defined value from
    // the start.
    std::memset(stream->base, 0, prefix_size);
    *stream = {stream->base, stream->base, 0, size};
    return 1;
}

void* vxgeo_blob_close(vxgeo_blob* stream) {
    if (!report.given({{"stream", stream}})) return nullptr;
    if (stream->base) store_prefix(*stream);
    // The block passes to the caller and the stream is left empty, so closing it again returns
    // null.
    return std::exchange(*stream, {}).base;
}

void vxgeo_blob_free(vxgeo_blob* stream) {
    if (report.given({{"stream", stream}}) && stream->base) gx_free(std::exchange(*stream, {}).base);
}

// The stream works on the caller's bytes, not on a copy. Used size and capacity both come from the
// prefix, which counts itself: a prefix of 20 leaves 16 bytes to read.
int vxgeo_blob_open(vxgeo_blob* stream, const void* blob) {
    if (!report.given({{"stream", stream}, {"blob", blob}})) return 0;
    auto* base = static_cast<unsigned char*>(const_cast<void*>(blob));
    const uint32_t size = vxgeo_blob_get_size(blob);
    *stream = {base, base + prefix_size, size, size};
    return 1;
}

uint32_t vxgeo_blob_get_size(const void* blob) {
    if (!report.given({{"blob", blob}})) return 0;
    uint32_t size;
    copy_number<prefix_size>(&size, blob);
    return size;
}

int vxgeo_blob_seek(vxgeo_blob* stream, uint32_t offset) {
    // An offset equal to the used size is allowed and stands at the end. Offsets count from the
    // prefix, so the content begins at 4. An offset past the end fails without a report.
    if (!report.given({{"stream", stream}}) || offset > stream->used) return 0;
    stream->cursor = stream->base + offset;
    return 1;
}

uint32_t vxgeo_blob_tell(const vxgeo_blob* stream) {
    if (!report.given({{"stream", stream}})) return 0;
    return static_cast<uint32_t>(stream->cursor - stream->base);
}

int vxgeo_blob_done(const vxgeo_blob* stream) {
    // This is a test for equality, so a blob whose prefix is below 4 is not done right after
    // opening, although nothing can be read from it.
    return report.given({{"stream", stream}}) && vxgeo_blob_tell(stream) == stream->used;
}

bool vxgeo_blob_reserve(vxgeo_blob& stream, uint64_t size) {
    const uint32_t offset = vxgeo_blob_tell(&stream);
    if (size <= stream.capacity - offset) return true;
    // With capacity 100, the cursor at 90 and 20 bytes wanted, only 10 are free, and the new
    // capacity is max(248, 200) = 248. A full buffer of 1000 that needs 8 more gets max(1136,
    // 2000) = 2000.
    const uint64_t capacity = std::max(stream.capacity + size + growth_slack, uint64_t{stream.capacity} * 2);
    auto* larger = static_cast<unsigned char*>(reallocate_items(stream.base, capacity, 1));
    if (!larger) return false;
    // The block may have moved, so the cursor is rebuilt from its offset. After a failed
    // reallocation the stream's fields are left as they were.
    stream = {larger, larger + offset, stream.used, static_cast<uint32_t>(capacity)};
    std::memset(stream.base + stream.used, 0, stream.capacity - stream.used);
    return true;
}

int vxgeo_blob_read_uc1(vxgeo_blob* stream, void* value) { return read_value<uint8_t>(stream, value); }
// Floats and both kinds of integer share the 32-bit path: the bits are copied as they are, without
// a numeric conversion.
int vxgeo_blob_read_f4(vxgeo_blob* stream, void* value) { return read_value<uint32_t>(stream, value); }
int vxgeo_blob_read_i4(vxgeo_blob* stream, void* value) { return read_value<uint32_t>(stream, value); }
int vxgeo_blob_read_ui4(vxgeo_blob* stream, void* value) { return read_value<uint32_t>(stream, value); }
int vxgeo_blob_read_f8(vxgeo_blob* stream, void* value) { return read_value<uint64_t>(stream, value); }

int vxgeo_blob_read_uc4(vxgeo_blob* stream, void* value) {
    if (!report.given({{"stream", stream}, {"value", value}})) return 0;
    // These are read as four separate characters, not as one number, so byte order cannot
    // rearrange them.
    auto* c = static_cast<char*>(value);
    return read_fields(*stream, c[0], c[1], c[2], c[3]);
}

int vxgeo_blob_read_bulk(vxgeo_blob* stream, void** bytes, uint32_t* size) {
    if (!report.given({{"stream", stream}, {"bytes", bytes}, {"size", size}})) return 0;
    *bytes = nullptr;
    // For a prefix that is too small, unread_bytes returns nothing, which would otherwise pass for
    // a successful read of an empty rest.
    if (vxgeo_blob_tell(stream) > stream->used) return 0;
    const byte_span rest = unread_bytes(*stream);
    // The caller receives its own copy, independent of the blob. If this fails, bytes is already
    // null and size is untouched.
    void* copy = allocate_items(rest.size(), 1);
    if (!copy) return 0;
    *bytes = std::memcpy(copy, rest.data(), rest.size());
    *size = static_cast<uint32_t>(rest.size());
    stream->cursor += rest.size();
    return 1;
}

int vxgeo_blob_write_uc1(vxgeo_blob* stream, const void* value) { return write_value<uint8_t>(stream, value); }
int vxgeo_blob_write_f4(vxgeo_blob* stream, const void* value) { return write_value<uint32_t>(stream, value); }
int vxgeo_blob_write_i4(vxgeo_blob* stream, const void* value) { return write_value<uint32_t>(stream, value); }
int vxgeo_blob_write_ui4(vxgeo_blob* stream, const void* value) { return write_value<uint32_t>(stream, value); }
int vxgeo_blob_write_f8(vxgeo_blob* stream, const void* value) { return write_value<uint64_t>(stream, value); }

int vxgeo_blob_write_uc4(vxgeo_blob* stream, const void* value) {
    if (!report.given({{"stream", stream}, {"value", value}})) return 0;
    const auto* c = static_cast<const char*>(value);
    return write_fields(*stream, c[0], c[1], c[2], c[3]);
}

int vxgeo_blob_write_bulk(vxgeo_blob* stream, const void* bytes, uint32_t size) {
    if (!report.given({{"stream", stream}, {"bytes", bytes}}) || !vxgeo_blob_reserve(*stream, size)) return 0;
    stream->cursor = std::copy_n(static_cast<const unsigned char*>(bytes), size, stream->cursor);
    // The content now ends behind these bytes, even if it reached further before; write_fields, by
    // contrast, does not lower the used size. The prefix is stored at once over the first four
    // bytes, so a writer must have left room for it there.
    stream->used = vxgeo_blob_tell(stream);
    store_prefix(*stream);
    return 1;
}

bool open_with_magic(vxgeo_blob& stream, const void* blob, blob_magic& magic) {
    // The null test comes first so that a missing blob fails quietly here; open_stored adds the
    // report for readers that want one.
    return blob && vxgeo_blob_open(&stream, blob) && vxgeo_blob_read_uc4(&stream, magic.characters.data());
}

bool open_stored(vxgeo_blob& stream, const void* blob, blob_magic& magic, const reporter& reader,
                 const char* function) {
    return open_with_magic(stream, blob, magic) || reader.bad_argument("b", function);
}
