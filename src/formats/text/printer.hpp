// The two styles of printed text, and what they share.
//
// Every printer of an item takes the text that follows the item, "," or nothing, since that belongs on the item's
// last line. Printing sets values within 1e-10 of zero to zero, in the geometry itself.
#pragma once

#include "formats/text/layout.hpp"
#include "geometry/records.hpp"

// Every constructor by its long name, with directions, the centroid and the assembled flag, but without the csid.
void print_full_style(text_layout& out, spatialobject& geometry);
// The shape and the csid only, with bare coordinates.
void print_short_style(text_layout& out, spatialobject& geometry);

// Comment lines of the full style: what the geometry holds, a record's envelope, and its centroid.
void comment_on_contents(text_layout& out, const spatialobject& geometry);
void comment_on_envelope(text_layout& out, const st_coord& llb, const st_coord& urt);
void comment_on_centroid(text_layout& out, const st_coord& centroid);

static_assert(vxgeo_output_width() == 0, "numbers are printed without padding");
constexpr fixed_number fixed_ordinate(double value) { return {value, vxgeo_output_precision()}; }

inline void snap_coord_to_zero(st_coord& p) {
    for (double* value : {&p.x, &p.y, &p.z}) snap_to_zero(*value);
}

// print(body, after) for the primitive's point, curve, path or polygon; nothing for an unknown type.
template <class Print>
void print_body(Print print, st_geometric_primitive& primitive, std::string_view after) {
    switch (primitive.type) {
        case VXGEO_POINT: return print(primitive.body.point, after);
        case VXGEO_CURVE: return print(primitive.body.curve, after);
        case VXGEO_PATH: return print(primitive.body.path, after);
        case VXGEO_POLYGON: return print(primitive.body.polygon, after);
        default: return;
    }
}

// print(item, what follows it) for each item, with commas between them.
template <class Item, class Print>
void print_each(std::span<Item> items, Print print) {
    for (Item& item : items) print(item, &item == &items.back() ? "" : ",");
}

// The same inside "LIST{" and "}", except for a single item; then `after`.
template <class Item, class Print>
void print_one_or_list(text_layout& out, std::span<Item> items, std::string_view after, Print print) {
    if (items.size() == 1) return print(items.front(), after);
    out.piece("LIST{");
    print_each(items, print);
    out.piece("}", after);
}

// The name of a curve kind's constructor without its prefix, and that prefix; empty for an unknown kind.
struct constructor_name {
    std::string_view prefix, name;
};
constructor_name name_of_curve_kind(int32_t kind);

// The angle of a spline's given tangent, VXGEO_TANGENT_START or VXGEO_TANGENT_END.
general_number tangent_degrees(const st_curve& spline, int32_t end);

// A ring that one of the shortcuts rebuilds: "Triangle", "Box" or "Quad", with the corners to print.
class ring_shortcut {
public:
    // The shortcut for a closed ring, or for a valid polygon without holes; it has no name when there is none.
    explicit ring_shortcut(const st_curve& ring);
    explicit ring_shortcut(const st_polygon& polygon);

    std::string_view name() const { return name_; }

    template <class Print>
    void print_corners(Print print) const {
        for (size_t i = 0; i < corners_.size(); i += stride_) print(corners_[i], i + 1 < corners_.size() ? "," : "");
    }

private:
    std::string_view name_;
    std::span<st_coord> corners_;
    size_t stride_ = 1;
};
