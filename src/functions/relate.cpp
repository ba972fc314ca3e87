// Matching two geometries against a DE-9IM pattern. Only the cells that the pattern asks about are computed.
//
//                    interior   boundary   exterior   of b
//         interior   run        run        a less b
//         boundary   run        run        a's boundary less b
//         exterior   b less a   b's boundary less a     always an area
//
// A "run" is an engine run that intersects the two parts; the dimension of what it leaves is the cell. A cell that a
// point proves to be an area needs neither a run nor a difference.
#include <optional>

#include "engine/core/relate_mask.hpp"
#include "functions/area_witness.hpp"
#include "functions/engine_call.hpp"
#include "geometry/records.hpp"
#include "vxgeo/operators.h"
#include "vxgeo/predicates.h"

namespace {

using part = relate_part;

constexpr part own_parts[] = {part::interior, part::boundary};

int32_t cell_of(const relate_mask& pattern, part of_a, part of_b) {
    return pattern[3 * static_cast<size_t>(of_a) + static_cast<size_t>(of_b)];
}

// In a RELATE run, an input's side id says which of its parts takes part.
int32_t pred_relate_execute_set_mode(part wanted) {
    constexpr int32_t interior_mode = -1, boundary_mode = 0;
    return wanted == part::boundary ? boundary_mode : interior_mode;
}

int32_t dimension_of(const spatialobject& geometry) {
    int32_t dimension = relate_empty;
    gx_te_relate_geom_max_dim(geometry, dimension);
    return dimension;
}

// The dimension of what two interiors or boundaries share; none when the run fails.
std::optional<int32_t> shared_dimension(spatialobject& a, part of_a, spatialobject& b, part of_b) {
    owned_geometry shared;
    engine_call run(GX_TE_RELATE, *shared, a.csid);
    run.add(&a, pred_relate_execute_set_mode(of_a));
    run.add(&b, pred_relate_execute_set_mode(of_b));
    int answer = VXGEO_UNDETERMINED;
    if (!run.answer(&answer) || answer == VXGEO_UNDETERMINED) return std::nullopt;
    return dimension_of(*shared);
}

// The dimension of what a geometry's interior or boundary has outside another; none when a run fails.
std::optional<int32_t> outside_dimension(spatialobject& geometry, part wanted, spatialobject& other) {
    owned_geometry boundary, outside;
    int answer = VXGEO_UNDETERMINED;
    if (wanted == part::boundary) {
        if (!func_geometry_boundary(&geometry, boundary.get(), &answer) || answer == VXGEO_UNDETERMINED) {
            return std::nullopt;
        }
        if (answer == VXGEO_FALSE) return relate_empty;
    }
    spatialobject* const own = wanted == part::boundary ? boundary.get() : &geometry;
    if (!func_geometry_difference(own, &other, outside.get(), &answer) || answer == VXGEO_UNDETERMINED) {
        return std::nullopt;
    }
    return dimension_of(*outside);
}

// Whether a cell matches, as an answer. It is computed only if the pattern cares.
template <class Compute>
int match_cell(int32_t wanted, Compute compute) {
    if (wanted == relate_any) return VXGEO_TRUE;
    const std::optional<int32_t> dimension = compute();
    return dimension ? gx_te_relate_mask_match(wanted, *dimension) : int{VXGEO_UNDETERMINED};
}

// The two operands, and a witness of shared areas that is made when a cell first asks for one.
class operand_pair {
public:
    operand_pair(spatialobject& first, spatialobject& second) : a(first), b(second) {}

    // The dimension of a cell: an area where a witness shows one, else as computed.
    template <class Compute>
    std::optional<int32_t> dimension(part of_a, part of_b, Compute compute) {
        if (of_a == part::boundary || of_b == part::boundary) return compute();
        if (!witness_) witness_.emplace(a, b);
        return witness_->finds_area(of_a, of_b) ? std::optional(relate_surfaces) : compute();
    }

    spatialobject &a, &b;

private:
    std::optional<area_witness> witness_;
};

int match_shared_cells(operand_pair& pair, const relate_mask& pattern) {
    for (const part of_a : own_parts) {
        for (const part of_b : own_parts) {
            const int answer = match_cell(cell_of(pattern, of_a, of_b), [&] {
                return pair.dimension(of_a, of_b, [&] { return shared_dimension(pair.a, of_a, pair.b, of_b); });
            });
            if (answer != VXGEO_TRUE) return answer;
        }
    }
    return VXGEO_TRUE;
}

int match_exterior_cells(operand_pair& pair, const relate_mask& pattern) {
    for (const part own : own_parts) {
        int answer = match_cell(cell_of(pattern, own, part::exterior), [&] {
            return pair.dimension(own, part::exterior, [&] { return outside_dimension(pair.a, own, pair.b); });
        });
        if (answer != VXGEO_TRUE) return answer;
        answer = match_cell(cell_of(pattern, part::exterior, own), [&] {
            return pair.dimension(part::exterior, own, [&] { return outside_dimension(pair.b, own, pair.a); });
        });
        if (answer != VXGEO_TRUE) return answer;
    }
    return gx_te_relate_mask_match(cell_of(pattern, part::exterior, part::exterior), relate_surfaces);
}

// Callers tell the two kinds of failure apart: a failed RELATE run is an answer, a failed difference returns 0.
int pred_relate_execute(spatialobject& a, spatialobject& b, const relate_mask& pattern, int* result) {
    operand_pair pair(a, b);
    *result = match_shared_cells(pair, pattern);
    if (*result != VXGEO_TRUE) return 1;
    *result = match_exterior_cells(pair, pattern);
    return *result != VXGEO_UNDETERMINED;
}

}  // namespace

int pred_relate(spatialobject* a, spatialobject* b, const char* pattern, int* result) {
    relate_mask mask;
    const auto call =
        call_checks("pred_relate", result).require(gx_te_set_relate_matrix(pattern, mask), "matrix").operands(a, b);
    if (call.ended()) return call.status();

    return pred_relate_execute(*a, *b, mask, result);
}
