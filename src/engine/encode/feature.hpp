// Encoding one feature: the checks, the working copy, the choice of encoder and the nested runs that follow it.
#pragma once

#include "engine/encode/buffer_runs.hpp"
#include "engine/encode/window_cut.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"

// One input of a run. The geometry, the pairs and the clip may be null.
struct input_feature {
    spatialobject* geometry;
    gx_te_keys& keys;
    nlst* adjust_pairs = nullptr;
    const gx_te_clip* clip = nullptr;
    // A host's geometry gets its centroids; one that the engine made for itself is only read for its shape.
    centroid_choice centroids = centroid_choice::derive;
    // Where the results of the run can lie, when that is known to be less than the plane.
    const result_window* window = nullptr;
};

// gx_te_chains_from_geometry for a caller with more features to come, who settles `point_buffers` after the last.
int encode_input_feature(const input_feature& feature, gx_te_rules& rules, nlst* chains,
                         point_buffer_batch& point_buffers, int32_t& status);

// gx_te_chains_from_geometry for a feature described in full: encodes it and settles its point buffers at once.
int encode_lone_feature(const input_feature& feature, gx_te_rules& rules, nlst* chains, int32_t& status);

// Whether every vertex is a number and lies within the plane that the engine can order and compute in. A vertex that
// is no number need not show in an envelope.
bool is_within_reach(const spatialobject& geometry);

// Appends a deep copy of a prepared primitive, envelope included.
[[nodiscard]] bool append_prepared_copy(const st_geometric_primitive& primitive, spatialobject& geometry);

// A record with the geometry's fields and no primitives.
inline owned_geometry geometry_like(spatialobject geometry) {
    geometry.primitives = nullptr;
    return owned_geometry(geometry);
}
