// Releasing values, gathering them in lists, and turning one into a geometry.
#include "formats/text/value.hpp"

#include "formats/text/lexer.hpp"

namespace {

// Carries parsed values from one form to the next: a single body, a plain list of one kind, a list
// of primitives and at last a geometry. Appending copies a record but not the lists inside it, so
// for a moment two records share them; each function then empties the source, or discards just its
// outer list, to leave one owner. vxgeo_parse_cast is the last step and takes any value that can
// become a geometry.
constexpr reporter report{"vxgeo_parse"};

// Relies on the four list kinds being numbered consecutively from points to polygons.
constexpr bool is_plain_list(const vxgeo_value& value) {
    return value.kind >= VXGEO_VALUE_POINT_LIST && value.kind <= VXGEO_VALUE_POLYGON_LIST;
}

// Holds only for a primitive value, and only while single and list kinds are numbered in the same
// order: a curve is one past a point, and a curve list one past a point list.
constexpr uint8_t list_kind_for(const vxgeo_value& element) {
    return static_cast<uint8_t>(element.kind - VXGEO_VALUE_POINT + VXGEO_VALUE_POINT_LIST);
}

// visit(body) for the point, curve, path or polygon of a value, or for each one in a plain list, until it answers
// false.
template <class Visit>
bool for_each_body(vxgeo_value& value, Visit visit) {
    switch (value.kind) {
        case VXGEO_VALUE_POINT: return visit(value.as.point);
        case VXGEO_VALUE_CURVE: return visit(value.as.curve);
        case VXGEO_VALUE_PATH: return visit(value.as.path);
        case VXGEO_VALUE_POLYGON: return visit(value.as.polygon);
        case VXGEO_VALUE_POINT_LIST: return std::ranges::all_of(elements<st_point>(value.as.list), visit);
        case VXGEO_VALUE_CURVE_LIST: return std::ranges::all_of(elements<st_curve>(value.as.list), visit);
        case VXGEO_VALUE_PATH_LIST: return std::ranges::all_of(elements<st_path>(value.as.list), visit);
        case VXGEO_VALUE_POLYGON_LIST: return std::ranges::all_of(elements<st_polygon>(value.as.list), visit);
        // Nothing to visit counts as success, so vxgeo_value_free can call this for a value of
        // whatever kind.
        default: return true;
    }
}

// Appends the value's bodies as primitives. They still share their lists with the value.
bool append_as_primitives(vxgeo_value& value, nlst*& primitives) {
    return for_each_body(value, [&](const auto& body) { return append(primitives, primitive_of(body)); });
}

st_coord centroid_of(const st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_POINT: return primitive.body.point.coord;
        case VXGEO_CURVE: return primitive.body.curve.centroid;
        case VXGEO_PATH: return primitive.body.path.centroid;
        case VXGEO_POLYGON: return primitive.body.polygon.centroid;
        default: return unset_coord;
    }
}

bool move_into_geometry(vxgeo_lex_state* lex, vxgeo_value& value, spatialobject& out) {
    if (value.kind == VXGEO_VALUE_GEOMETRY) {
        // Taking the value leaves it empty, so releasing it later does not free the geometry that
        // out now owns.
        out = take_value(value).as.geometry;
        return true;
    }
    if (is_primitive_value(value)) {
        owned_list<st_geometric_primitive> primitives(vxgeo_create_geometry_list());
        if (!primitives.get() || !append_as_primitives(value, primitives.slot())) return false;
        // The old body is overwritten without a release, because the new primitive now holds its
        // lists.
        value = {VXGEO_VALUE_PRIMITIVE_LIST, {.list = primitives.release()}};
    }
    if (is_plain_list(value) && !vxgeo_value_to_primitive_list(lex, value)) return false;
    // Single bodies and plain lists have become primitive lists by now, so what fails here is no
    // geometry at all.
    if (value.kind != VXGEO_VALUE_PRIMITIVE_LIST) {
        const bool is_scalar = value.kind == VXGEO_VALUE_NUMBER || value.kind == VXGEO_VALUE_BOOLEAN;
        return report_syntax(report, is_scalar ? syntax_code::scalar_as_geometry : syntax_code::not_geometric, lex);
    }
    // Sets nothing but the primitives; the other fields of out stay as the caller left them.
    out.primitives = take_value(value).as.list;
    return true;
}

}  // namespace

void vxgeo_value_free(vxgeo_value& value) {
    // The bodies go first, while the list that holds them still exists; discard_list below then
    // removes just the list.
    for_each_body(value, []<class Body>(Body& body) {
        record_traits<Body>::release(body);
        return true;
    });
    if (is_plain_list(value)) discard_list(value.as.list);
    if (value.kind == VXGEO_VALUE_PRIMITIVE_LIST) vxgeo_free_geometry_list(value.as.list);
    if (value.kind == VXGEO_VALUE_GEOMETRY) vxgeo_free_geometry(&value.as.geometry);
    // With no kind left, a second call finds nothing to free.
    value.kind = VXGEO_VALUE_NONE;
}

void vxgeo_args_free(vxgeo_args& args) {
    for (vxgeo_value& value : std::span(args.values, args.count)) vxgeo_value_free(value);
}

bool vxgeo_value_to_primitive_list(vxgeo_lex_state* lex, vxgeo_value& list) {
    if (!is_plain_list(list)) return report_syntax(report, syntax_code::not_a_list, lex);
    owned_list<st_geometric_primitive> primitives;
    if (!primitives.reserve(count_of(list.as.list)) || !append_as_primitives(list, primitives.slot())) return false;
    // The bodies' inner lists now belong to the primitives, so the outer list alone is dropped.
    discard_list(list.as.list);
    list = {VXGEO_VALUE_PRIMITIVE_LIST, {.list = primitives.release()}};
    return true;
}

bool move_into_list_value(vxgeo_lex_state* lex, vxgeo_value& list, vxgeo_value& element) {
    if (!is_primitive_value(element)) return report_syntax(report, syntax_code::not_geometric, lex);
    // The first element fixes the kind, and append starts the list from null.
    if (list.kind == VXGEO_VALUE_NONE) list = {list_kind_for(element), {.list = nullptr}};
    if (list.kind == list_kind_for(element)) {
        if (!for_each_body(element, [&](const auto& body) { return append(list.as.list, body); })) return false;
    } else {
        // After two points, a curve turns the point list into two primitives and joins them as the
        // third. Later points are then added as primitives too.
        if (is_plain_list(list) && !vxgeo_value_to_primitive_list(lex, list)) return false;
        if (!append_as_primitives(element, list.as.list)) return false;
    }
    // Done only after success and without a release, since the list now owns what the element
    // held.
    element = {};
    return true;
}

int vxgeo_parse_cast(vxgeo_lex_state* lex, spatialobject* out, vxgeo_value* value) {
    if (!report.given({{"so", out}, {"value", value}})) return 0;
    if (!move_into_geometry(lex, *value, *out)) return 0;
    // A centroid that came with the value is kept, and a geometry of several primitives gets none
    // here.
    if (is_unset(out->centroid) && count_of(out->primitives) == 1) {
        out->centroid = centroid_of(primitives_of(*out).front());
    }
    return 1;
}

nlst* vxgeo_parse_plist(const nlst* points) {
    owned_list<st_coord> coords(vxgeo_create_coord_list_from_array(nullptr, count_of(points)));
    // Sets the size without filling the slots; the transform below must write each of them before
    // the list is handed out.
    if (!coords.get() || !coords.resize_uninitialised(count_of(points))) return nullptr;
    std::ranges::transform(elements<st_point>(points), coords.begin(), &st_point::coord);
    return coords.release();
}
