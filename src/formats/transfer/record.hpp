// The frame of a transfer record, as its reader, its writer and its listing share it.
//
//     classic    type (1..9) | rectangle | body
//     extended   0 | rectangle | version | size | sub-records: size, type, flag, payload
//     null       0
#pragma once

#include <array>

#include "geometry/storage/byte_order.hpp"
#include "runtime/report.hpp"
#include "vxgeo/transfer.h"

inline constexpr reporter transfer_report{"vxgeo_mx"};
inline constexpr int transfer_trace_level = 10;

enum class record_type : uint16_t {
    null,
    point,
    line,
    arc,
    pline,
    region,
    text,
    rect,
    roundrect,
    ellipse,
    multipoint = 13,  // this and the next only in extended records
    collection
};

enum class record_form { classic, extended };

inline constexpr uint8_t extended_version = 100;
inline constexpr uint8_t present_flag = 1;
// The declared size of an extended record counts this many bytes besides its sub-records.
inline constexpr int32_t extended_size_overhead = 5;

struct record_point {
    double x, y;

    st_coord coord() const { return {x, y, VXGEO_ZNULL}; }
};

struct record_rect {
    double llx, lly, urx, ury;

    mer as_mer() const { return {llx, lly, VXGEO_ZNULL, urx, ury, VXGEO_ZNULL}; }
    void include(const record_rect& other) {
        *this = {std::min(llx, other.llx), std::min(lly, other.lly), std::max(urx, other.urx),
                 std::max(ury, other.ury)};
    }
    void include(const record_point& p) { include({p.x, p.y, p.x, p.y}); }
};

// Eight bytes of font pen and six of pen.
using record_pens = std::array<uint8_t, 14>;

struct sub_record_header {
    int32_t size;
    uint16_t type_code;
    uint8_t flag;

    record_type type() const { return record_type{type_code}; }
};

// Reads fields in turn. The first one that passes the end is reported; from then on every read fails silently.
class record_input {
public:
    explicit record_input(byte_span record) : cursor_(record.data()), end_(record.data() + record.size()) {}

    template <class... Fields>
    [[nodiscard]] bool read(Fields&... fields) {
        (read_one(fields), ...);
        return !failed();
    }

    // The head of a section of points: its point count is narrow in a classic record.
    [[nodiscard]] bool read_section_head(record_form form, int32_t& point_count, int16_t& within) {
        if (form == record_form::extended) return read(point_count, within);
        int16_t narrow = 0;
        const bool complete = read(narrow, within);
        point_count = narrow;
        return complete;
    }

    bool failed() const { return !cursor_; }
    size_t remaining() const { return failed() ? 0 : static_cast<size_t>(end_ - cursor_); }

private:
    void read_one(uint8_t& value) { cursor_ = mxtran_decode_uc1(&value, cursor_, end_); }
    void read_one(int16_t& value) { cursor_ = mxtran_decode_i2(&value, cursor_, end_); }
    void read_one(uint16_t& value) { cursor_ = mxtran_decode_ui2(&value, cursor_, end_); }
    void read_one(int32_t& value) { cursor_ = mxtran_decode_i4(&value, cursor_, end_); }
    void read_one(double& value) { cursor_ = mxtran_decode_f8(&value, cursor_, end_); }
    void read_one(record_point& p) { static_cast<void>(read(p.x, p.y)); }
    void read_one(record_rect& r) { static_cast<void>(read(r.llx, r.lly, r.urx, r.ury)); }
    void read_one(sub_record_header& h) { static_cast<void>(read(h.size, h.type_code, h.flag)); }
    void read_one(record_pens& pens) {
        for (uint8_t& byte : pens) read_one(byte);
    }

    const unsigned char* cursor_;
    const unsigned char* end_;
};

// visit(header) reads each sub-record's payload. Declared sizes only count down what is left: writers overstate them,
// so they are not used to skip. A total too small for the fields it counts besides the sub-records would hide them,
// and is refused like one that promises more sub-records than the record holds.
template <class Visit>
bool for_each_sub_record(record_input& in, int32_t declared_size, Visit visit) {
    if (declared_size < extended_size_overhead) return transfer_report.bad_argument("data");
    sub_record_header header{};
    for (int64_t left = int64_t{declared_size} - extended_size_overhead; left >= 1; left -= header.size) {
        if (!in.read(header) || !visit(header)) return false;
    }
    return true;
}

// The same for a visit that reads every payload to its end, as the reader does, so that bytes left over are
// sub-records that a total which ran out too soon would lose without a word. The listing passes over payloads it
// cannot name, and so cannot tell.
template <class Visit>
bool read_each_sub_record(record_input& in, int32_t declared_size, Visit visit) {
    return for_each_sub_record(in, declared_size, visit) &&
           (in.remaining() == 0 || transfer_report.bad_argument("data"));
}

// The record within a transfer-record blob; false, after a report, for a blob of another format.
[[nodiscard]] bool find_record(const void* blob, byte_span& record);
