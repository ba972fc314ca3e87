// Everything a host can ask about one or two geometries, behind one signature, for the tests and fuzz targets that
// hold all calls to the same promise.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "vxgeo/vxgeo.h"

// Each request takes what it needs of these.
struct request_inputs {
    spatialobject* a = nullptr;
    spatialobject* b = nullptr;
    double width = 1;
    double tolerance = 0.01;
    int n = 0;  // a piece's number, or a count
    int topology = GX_TE_TOPOLOGY_ANY;
    int secondary = GX_TE_SECONDARY_ALL_POINTS;
};

struct request {
    struct arguments;

    const char* name;
    int (*call)(arguments&);
    int failure_answer;  // the result with which it owns up to a failure

    // All that the call answered, as bytes to compare; nothing when it failed.
    std::optional<std::string> operator()(const request_inputs& inputs) const;
};

// Every func_* and pred_*.
std::span<const request> function_requests();
// Observers, conversions and constructors, and writing `a` in each format and reading that back.
std::span<const request> model_requests();

// The coordinates, flags, centroids and envelopes of a geometry, as bytes to compare. It allocates nothing through
// the library.
std::string fingerprint(const spatialobject& geometry);
