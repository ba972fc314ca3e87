// The inputs of the overlap and containment predicates, and the point tests that both share.
#include "functions/operand.hpp"

#include "geometry/point_tests.hpp"
#include "geometry/so_state.hpp"

namespace {

// With no more primitives than this on either side, trying every pair of envelopes is as quick as an index.
constexpr uint32_t few_primitives = 16;

bool line_passes_through(pred_polygon_edge_index& line, const st_coord& point) {
    return !for_each_edge_near(line, box_of(point), [&](uint32_t row) {
        return !vxgeo_touch_coord_segment(point, coord_at(line.edges[row].from), coord_at(line.edges[row].to));
    });
}

// A state that fits its geometry remembers whether the coordinates are finite, which repeated calls then need not ask.
bool is_usable_with(const spatialobject* geometry, const vxgeo_so_state* state) {
    if (!state || !vxgeo_so_state_valid(state, geometry)) return is_usable(geometry);
    return has_usable_primitives(geometry) && state->finite;
}

}  // namespace

call_checks check_prepared_call(function_name function, const spatialobject* a, const vxgeo_so_state* state_a,
                                const spatialobject* b, const vxgeo_so_state* state_b, int* result) {
    return call_checks(function, result)
        .usable_by([&] { return is_usable_with(a, state_a); })
        .usable_by([&] { return is_usable_with(b, state_b); })
        .require(vxgeo_so_state_valid(state_a, a) && vxgeo_so_state_valid(state_b, b), "state")
        .same_csid(a, b);
}

box2d bounds_of(const st_geometric_primitive& primitive) {
    return is_unset(primitive.llb) ? box2d{-infinity, -infinity, infinity, infinity} : box_of(envelope_of(primitive));
}

predicate_operand::~predicate_operand() {
    for (vxgeo_so_slot& slot : own_slots_) clear_slot(slot);
}

pred_polygon_edge_index* predicate_operand::edges_of(uint32_t row) {
    st_geometric_primitive& primitive = primitives_[row];
    if (state_ && primitive.type == VXGEO_POLYGON) return edge_index_in(state_->slots[row], primitive);
    if (!own_slots_.resize(size())) return nullptr;
    return edge_index_in(own_slots_[row], primitive);
}

void predicate_operand::done_with(uint32_t row) {
    if (!own_slots_.empty()) clear_slot(own_slots_[row]);
}

finding predicate_operand::covers(uint32_t row, const st_coord& point) {
    const st_geometric_primitive& primitive = primitives_[row];
    if (primitive.type == VXGEO_POINT) return found_if(same_model_point(primitive.body.point.coord, point));
    pred_polygon_edge_index* const index = edges_of(row);
    if (!index) return finding::failed;
    if (primitive.type != VXGEO_POLYGON) return found_if(line_passes_through(*index, point));
    return found_if(side_of(*index, position_of(point)) != polygon_side::outside);
}

void predicate_operand::expect_searches(uint32_t count) {
    if (count <= few_primitives || size() <= few_primitives) return;
    // Without memory the index stays empty, and the searches scan.
    static_cast<void>(
        envelopes_.build(size(), box_layout::scattered, [&](uint32_t row) { return bounds_of(primitives_[row]); }));
}
