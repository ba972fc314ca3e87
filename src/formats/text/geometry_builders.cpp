// Whole geometries with their centroid, csid and assembled flag, and the functions that change one flag of a value.
#include "formats/text/builders.hpp"
#include "formats/text/lexer.hpp"

namespace {

constexpr reporter report{"vxgeo_pfunction"};

// The geometry of the first argument; an empty one when there is none.
bool take_geometry(constructor_call& call, spatialobject& geometry) {
    return call.args.empty() || vxgeo_parse_cast(call.lex, &geometry, &call.args[0]);
}

}  // namespace

// ([content [, centroid]])
bool vxgeo_spatial(constructor_call& call) {
    owned_geometry geometry;
    if (!take_geometry(call, *geometry)) return false;
    call.take_centroid(1, geometry->centroid);
    return call.yield(geometry);
}

// The same with the csid last.
bool vxgeo_spatial_csid(constructor_call& call) {
    const double csid = call.args.back().as.number;
    if (!fits<int32_t>(csid)) return report_syntax(report, syntax_code::number_expected, call.lex);
    call.args = call.args.first(call.args.size() - 1);
    if (!vxgeo_spatial(call)) return false;
    call.out.as.geometry.csid = static_cast<int32_t>(csid);
    return true;
}

bool build_assembled(constructor_call& call) {
    owned_geometry geometry;
    if (!take_geometry(call, *geometry)) return false;
    geometry->assembled = !call.is(1, VXGEO_VALUE_BOOLEAN) || call.args[1].as.boolean;
    return call.yield(geometry);
}

bool build_closed(constructor_call& call) {
    vxgeo_value value = take_value(call.args[0]);
    const int32_t closed = call.args[1].as.boolean != 0;
    if (value.kind == VXGEO_VALUE_CURVE) value.as.curve.closed = closed;
    if (value.kind == VXGEO_VALUE_PATH) value.as.path.closed = closed;
    if (value.kind == VXGEO_VALUE_POLYGON) value.as.polygon.valid = closed;
    return call.yield(value);
}

bool build_directed(constructor_call& call) {
    vxgeo_value value = take_value(call.args[0]);
    int32_t& direction = value.kind == VXGEO_VALUE_CURVE ? value.as.curve.direction : value.as.path.direction;
    direction = call.token == VXGEO_TOKEN_FORWARD ? VXGEO_FORWARD : VXGEO_REVERSE;
    return call.yield(value);
}
