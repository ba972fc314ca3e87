// Making, validating and dropping the prepared state of a geometry.
#include "geometry/so_state.hpp"

#include "geometry/check.hpp"
#include "geometry/edge_index.hpp"
#include "runtime/list.hpp"
#include "runtime/report.hpp"

namespace {

// Creates, releases and checks the slots that a geometry keeps between predicate calls. Creation
// stamps the state with a magic number and the primitive count; a geometry without primitives gets
// no state at all. The drop and the validity check both look at the magic before they go near the
// slots.
constexpr reporter report{"vxgeo_utilities"};

constexpr uint32_t state_magic = 20030923;

int32_t primitive_count(const spatialobject* geometry) {
    return geometry ? static_cast<int32_t>(count_of(geometry->primitives)) : 0;
}

}  // namespace

vxgeo_so_state* vxgeo_so_state_create(const spatialobject* geometry) {
    const int32_t count = primitive_count(geometry);
    if (count == 0) return nullptr;
    owned<vxgeo_so_slot[]> slots = allocate_array<vxgeo_so_slot>(count);
    if (!slots) return nullptr;
    std::fill_n(slots.get(), count, vxgeo_so_slot{});
    const bool finite = has_finite_coordinates(*geometry);
    // The state takes over the slots only once its own allocation has succeeded; until then the
    // owner still frees them.
    owned<vxgeo_so_state> state = allocate_copy(vxgeo_so_state{state_magic, count, nullptr, finite});
    if (state) state->slots = slots.release();
    return state.release();
}

void vxgeo_so_state_drop(vxgeo_so_state* state) {
    if (!state) return;
    if (state->magic != state_magic) {
        report.bad_argument("state");
        return;
    }
    for (vxgeo_so_slot& slot : std::span(state->slots, state->count)) clear_slot(slot);
    gx_free(state->slots);
    gx_free(state);
}

int vxgeo_so_state_valid(const vxgeo_so_state* state, const spatialobject* geometry) {
    if (!state) return 1;
    // Only the count is compared: a state for 3 primitives fits whatever geometry has 3.
    return state->magic == state_magic && state->count == primitive_count(geometry) &&
           (state->count == 0 || state->slots);
}
