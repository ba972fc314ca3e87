// Taking one piece out of a geometry: a primitive, a ring, a curve, a run of coordinates or a single vertex.
//
// Apart from whole primitives, a piece is what it would be after storing the geometry and reading it back.
#include "functions/convention.hpp"
#include "geometry/records.hpp"
#include "vxgeo/storage.h"

namespace {

constexpr const char* source = "func_extract_at";

enum class extraction { done, absent, failed };

constexpr extraction done_if(bool made) { return made ? extraction::done : extraction::failed; }

template <class T>
T* element_at(std::span<T> items, int n) {
    return n >= 0 && static_cast<size_t>(n) < items.size() ? &items[static_cast<size_t>(n)] : nullptr;
}

// Whether the round trip can be spared, as it must be for a caller that asks for every vertex or hole in turn.
// Well-known binary drops z and directions and turns rings; the own format only moves the start of a lone circle.
bool is_stored_unchanged(const spatialobject& geometry) {
    if (geometry.ogc_type != VXGEO_OGC_NONE) {
        const st_curve* const line = vxgeo_have_curve(&geometry);
        return line && line->kind == VXGEO_POLYLINE && line->direction == VXGEO_NO_DIRECTION && !has_z(geometry.llb);
    }
    bool starts_with_arc = false;
    for_each_curve(geometry, [&](const st_curve& first) {
        starts_with_arc = first.kind == VXGEO_ARC;
        return false;
    });
    return !starts_with_arc;
}

// take(geometry, pieces) appends the piece to the empty geometry `pieces`.
template <class Take>
int extract(const char* name, spatialobject* g, spatialobject* out, int* result, Take take) {
    const function_name function{source, name};
    const auto call = call_checks(function, result).output(out).given(g);
    if (call.ended()) return call.status();
    if (count_of(g->primitives) != 1) return answer_with(result, VXGEO_FALSE);

    owned_geometry stored, pieces;
    const bool unchanged = is_stored_unchanged(*g);
    if (!unchanged && !vxgeo_copy_geometry(g, stored.get())) return function.cannot_create();
    const extraction outcome = take(unchanged ? *g : *stored, *pieces);
    if (outcome == extraction::failed) return function.cannot_create();
    if (outcome == extraction::absent) return answer_with(result, VXGEO_FALSE);

    pieces->csid = g->csid;
    if (!finish_output(function, *pieces)) return 0;
    *out = pieces.release();
    return answer_with(result, VXGEO_TRUE);
}

extraction take_ring(const st_path* ring, spatialobject& pieces) {
    if (!ring) return extraction::absent;
    // The joined vertices may have been turned round since; the curves have the stored order.
    st_path curves_only = *ring;
    curves_only.vertices = nullptr;
    return done_if(vxgeo_util_append_primitive_to_list(primitive_of(curves_only), pieces.primitives));
}

// A curve like the model, over other coordinates.
extraction take_coords(const st_curve& model, std::span<const st_coord> coords, spatialobject& pieces) {
    owned_curve curve;
    curve->kind = model.kind;
    curve->direction = model.direction;
    curve->tangents = model.tangents;
    return done_if((coords.empty() || append_all(curve->coords, coords)) && move_into(pieces, curve));
}

std::span<const st_coord> coords_of_only_curve(const spatialobject& geometry) {
    const st_curve* const curve = vxgeo_have_curve(&geometry);
    return curve ? coords_of(*curve) : std::span<st_coord>();
}

extraction take_vertex(const st_coord* vertex, spatialobject& pieces) {
    return vertex ? done_if(vxgeo_util_add_new_point(pieces, *vertex)) : extraction::absent;
}

int extract_vertex(const char* name, spatialobject* g, int n, spatialobject* out, int* result) {
    return extract(name, g, out, result, [n](const spatialobject& from, spatialobject& pieces) {
        return take_vertex(element_at(coords_of_only_curve(from), n), pieces);
    });
}

// How many coordinates each piece of the curve adds to the one that it shares with the piece before.
int64_t piece_step(const st_curve& curve) {
    switch (curve.kind) {
        case VXGEO_POLYLINE: return 1;
        case VXGEO_ARC: return 2;
        case VXGEO_BEZIER: return 3;
        default: return int64_t{count_of(curve.coords)} - 1;
    }
}

extraction take_subcurve(const st_curve* curve, int first, int count, spatialobject& pieces) {
    if (!curve || first < 0 || count < 1) return extraction::absent;
    const int64_t step = piece_step(*curve), size = count_of(curve->coords);
    if (step < 1 || first >= (size - 1) / step) return extraction::absent;
    const int64_t start = step * first, length = std::min(step * count + 1, size - start);
    return take_coords(*curve, coords_of(*curve).subspan(static_cast<size_t>(start), static_cast<size_t>(length)),
                       pieces);
}

extraction take_expanded(const spatialobject& from, spatialobject& pieces) {
    st_curve* const curve = vxgeo_have_curve(&from);
    st_path* const path = vxgeo_have_path(&from);
    if (!(curve && curve->coords) && !(path && path->contiguous)) return extraction::absent;
    // Joined afresh, since the path's own vertex list may have been turned round.
    if (path && !vxgeo_path(path)) return extraction::failed;
    const nlst* const vertices = curve ? vertex_list_if_any(*curve) : path->vertices;
    if (!vertices) return curve && !lacks_vertices(*curve) ? extraction::failed : extraction::absent;
    return take_coords(blank_curve, elements<st_coord>(vertices), pieces);
}

}  // namespace

int func_extract_at(spatialobject* g, int n, spatialobject* out, int* result) {
    const auto call = call_checks(source, result).output(out).given(g);
    if (call.ended()) return call.status();

    reset_output(*out, g->csid);
    const st_geometric_primitive* const primitive = element_at(primitives_of(*g), n);
    if (!primitive) return answer_with(result, VXGEO_FALSE);
    const bool copied = vxgeo_util_append_primitive_to_list(*primitive, out->primitives);
    return finish_output(source, *out, copied) && answer_with(result, VXGEO_TRUE);
}

int func_extract_exterior_boundary(spatialobject* g, spatialobject* out, int* result) {
    return extract(__func__, g, out, result, [](const spatialobject& from, spatialobject& pieces) {
        const st_polygon* const polygon = vxgeo_have_polygon(&from);
        return take_ring(polygon ? &polygon->exterior : nullptr, pieces);
    });
}

int func_extract_interior_boundary(spatialobject* g, int n, spatialobject* out, int* result) {
    return extract(__func__, g, out, result, [n](const spatialobject& from, spatialobject& pieces) {
        const st_polygon* const polygon = vxgeo_have_polygon(&from);
        return take_ring(polygon ? element_at(holes_of(*polygon), n) : nullptr, pieces);
    });
}

int func_extract_curve(spatialobject* g, int n, spatialobject* out, int* result) {
    return extract(__func__, g, out, result, [n](const spatialobject& from, spatialobject& pieces) {
        const st_path* const path = vxgeo_have_path(&from);
        const st_curve* const curve = path ? element_at(curves_of(*path), n) : nullptr;
        return curve ? take_coords(*curve, coords_of(*curve), pieces) : extraction::absent;
    });
}

int func_extract_subcurve(spatialobject* g, int first, int count, spatialobject* out, int* result) {
    return extract(__func__, g, out, result, [=](const spatialobject& from, spatialobject& pieces) {
        return take_subcurve(vxgeo_have_curve(&from), first, count, pieces);
    });
}

int func_extract_expanded(spatialobject* g, spatialobject* out, int* result) {
    return extract(__func__, g, out, result, take_expanded);
}

int func_extract_pointn(spatialobject* g, int n, spatialobject* out, int* result) {
    return extract_vertex(__func__, g, n, out, result);
}

int func_extract_begin_point(spatialobject* g, spatialobject* out, int* result) {
    return extract_vertex(__func__, g, 0, out, result);
}

int func_extract_end_point(spatialobject* g, spatialobject* out, int* result) {
    return extract(__func__, g, out, result, [](const spatialobject& from, spatialobject& pieces) {
        const std::span<const st_coord> coords = coords_of_only_curve(from);
        return take_vertex(coords.empty() ? nullptr : &coords.back(), pieces);
    });
}
