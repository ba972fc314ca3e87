// The nested runs that form a primitive's outlines, or its boundary, into a geometry and encode that into the main
// chain list as if it had been the input. Each answers 0 when its run fails.
#pragma once

#include "engine/core/chain.hpp"

// Forms the buffer outlines of one primitive, which it uses up, into surfaces with these keys. `searched_clean` tells
// that the outlines were searched for crossings of their own as they were encoded, and none was found.
int gx_te_buffer_output_geom(gx_te_rules& rules, const gx_te_keys& keys, nlst* outlines, nlst* chains,
                             bool searched_clean);

// The same for the boundary chains of a RELATE run's second operand.
int gx_te_boundary_output_geom(gx_te_rules& rules, const gx_te_keys& keys, nlst* boundary, nlst* chains);

// Replaces the surfaces of the list by their union, keyed by its most common parent.
int gx_te_buffer_dissolve_geom(gx_te_rules& rules, nlst* chains);

// BUFFER_SPLIT: dissolves the list, hands the result to the run's output callback and empties the list.
int gx_te_buffer_output(const gx_te_rules& rules, nlst* chains);

// The buffers of point features merge with whatever they overlap, under one key. Dissolving the list for each point
// would be quadratic, so consecutive point features are dissolved together.
class point_buffer_batch {
public:
    // To be called before each feature of a BUFFER run is encoded.
    [[nodiscard]] bool admit(bool points_only, gx_te_rules& rules, nlst* chains);
    // Dissolves the list if a buffer of the batch overlaps another surface, and starts a new batch.
    [[nodiscard]] bool settle(gx_te_rules& rules, nlst* chains);

private:
    int32_t first_row_ = no_row;  // where the batch's chains begin
    bool shares_list_ = false;    // the list holds more than one feature
};
