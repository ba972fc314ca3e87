// The topology engine's vocabulary: what a run does (primary), how (secondary), in which dimension (topology), and
// the numbers it hands to the host's error and event callbacks.
#ifndef VXGEO_ENGINE_CODES_H
#define VXGEO_ENGINE_CODES_H

#include "vxgeo/api.h"

VXGEO_BEGIN_C

// Primary aggregation: the operator of a run. Its keyword is the name without the prefix.
enum {
    GX_TE_SINGLE = 0,
    GX_TE_SPLIT = 1,
    GX_TE_ALL = 2,
    GX_TE_BRANCH = 3,
    GX_TE_CONTIGUOUS = 4,
    GX_TE_DISSOLVE = 5,
    GX_TE_ERASE_IN = 6,
    GX_TE_ERASE_OUT = 7,
    GX_TE_BUFFER = 8,
    GX_TE_ADJACENT = 10,
    GX_TE_JOIN = 11,
    GX_TE_PRESERVE = 12,
    GX_TE_UNCLOSED = 13,
    GX_TE_INTERSECT = 14,
    GX_TE_INTERSECT_NODES = 15,
    GX_TE_OVERLAY_NODES = 16,
    GX_TE_SYMMETRIC_DIFFERENCE = 17,
    GX_TE_BUFFER_UNION = 22,  // the last phase of BUFFER_ALL; it has no keyword
    GX_TE_ALL_PRESERVE = 23,
    GX_TE_BREAK = 24,
    GX_TE_BUFFER_ALL = 32,
    GX_TE_BUFFER_SPLIT = 33,
    GX_TE_BUFFER_OVERLAP = 34,
    GX_TE_CONVEX_HULL = 35,
    GX_TE_DIFFERENCE = 36,
    GX_TE_DISTANCE = 37,
    GX_TE_LOADER = 40,
    GX_TE_RELATE = 41,
    GX_TE_BOUNDARY = 42,
    GX_TE_SHARED = 43,
    GX_TE_ADJUST = 44,
    GX_TE_DISTANCE_SPHERICAL = 47
};

// Secondary aggregation: a variant of the operator. It shares one range of numbers with the primary.
enum {
    // What becomes of lines that end inside or outside a surface.
    GX_TE_SECONDARY_DISCARD = 18,
    GX_TE_SECONDARY_NONE = 19,
    GX_TE_SECONDARY_INCURSION = 20,  // also "DROP_SPIKES"
    GX_TE_SECONDARY_EXCURSION = 21,  // also "DROP_DANGLES"
    // Which points INTERSECT_NODES answers.
    GX_TE_SECONDARY_COMMON_EDGE = 25,
    GX_TE_SECONDARY_COMMON_CROSS = 26,
    GX_TE_SECONDARY_COMMON_TOUCH = 27,
    GX_TE_SECONDARY_COMMON_ENDS = 28,
    GX_TE_SECONDARY_COMMON_ALL = 29,
    GX_TE_SECONDARY_CROSSING = 30,
    GX_TE_SECONDARY_ALL_CROSSING = 31,
    GX_TE_SECONDARY_ALL_POINTS = 46,
    // Which distance is measured.
    GX_TE_SECONDARY_MIN = 38,
    GX_TE_SECONDARY_MAX = 39,
    // The default of every run; also "SINGLE" and "ALL".
    GX_TE_SECONDARY_LINEAR = 45
};

// The dimension of what a run forms. The same numbers grade its inputs: points, lines, surfaces.
enum {
    GX_TE_TOPOLOGY_ANY = 0,  // the largest dimension among the inputs
    GX_TE_TOPOLOGY_NODE = 1,
    GX_TE_TOPOLOGY_LINEAR = 2,  // also "SPAGHETTI"
    GX_TE_TOPOLOGY_SURFACE = 3
};

// The status of a feature or primitive, and the numbers an error callback receives.
enum {
    GX_TE_STATUS_OK = 1,  // never handed to a callback

    // Troubles of one input. The answer 1 skips the primitive, 0 the rest of its feature; the run goes on.
    GX_TE_ERROR_NO_ENVELOPE = 0,
    GX_TE_ERROR_INVALID_PRIMITIVE = -1,
    GX_TE_ERROR_BAD_VERTICES = -2,
    GX_TE_ERROR_EMPTY_GEOMETRY = -3,
    GX_TE_ERROR_OUTSIDE_EXTENT = -4,
    GX_TE_ERROR_UNKNOWN_TYPE = -5,
    GX_TE_ERROR_MISSING_GEOMETRY = -6,
    GX_TE_ERROR_WRONG_DIMENSION = -7,
    GX_TE_ERROR_FILTERED_AWAY = -10,
    GX_TE_ERROR_OPEN_CUTTER = -42,  // also raised for an open clipping polygon, where 0 fails the run
    GX_TE_ERROR_COLLAPSED = -46,

    // These end the run whatever the callback answers.
    GX_TE_ERROR_BAD_COMBINATION = -12,
    GX_TE_ERROR_NO_OUTPUT = -14,
    GX_TE_ERROR_BAD_TOPOLOGY = -15,
    GX_TE_ERROR_BAD_BUFFER_WIDTH = -43,

    // The answer 1 goes on and 0 fails the run.
    GX_TE_ERROR_BAD_SECONDARY = -13,
    GX_TE_ERROR_SPIKES = -45
};

// What an event callback is told: the stage that is about to start.
enum {
    GX_TE_EVENT_NONE = 0,
    GX_TE_EVENT_PRIMARY_CLUSTERING = 1,
    GX_TE_EVENT_FINAL_CLUSTERING = 2,
    GX_TE_EVENT_PRIMARY_DUPLICATES = 3,
    GX_TE_EVENT_FINAL_DUPLICATES = 4,
    GX_TE_EVENT_INTERSECTION = 5,
    GX_TE_EVENT_SETUP = 6,
    GX_TE_EVENT_CLEANUP = 7,
    GX_TE_EVENT_OVERLAPPING = 8,
    GX_TE_EVENT_FORMATION = 9,
    GX_TE_EVENT_NODE_FORMATION = 10,
    GX_TE_EVENT_LINEAR_FORMATION = 11,
    GX_TE_EVENT_SURFACE_FORMATION = 12,
    GX_TE_EVENT_WALKING = 13,
    GX_TE_EVENT_ISLANDS = 14,
    GX_TE_EVENT_SLIVERS = 15,
    GX_TE_EVENT_DANGLES = 16,
    GX_TE_EVENT_PROCESSING = 17,
    GX_TE_EVENT_PROGRESS = 18,  // before each feature, and each chain of a stage
    GX_TE_EVENT_RUN_START = 19,
    GX_TE_EVENT_RUN_END = 20,
    GX_TE_EVENT_BUFFERING = 21
};

// Room for the longest keyword and its terminator.
enum { GX_TE_KEYWORD_SIZE = 21 };

// The parsers turn `name` to upper case in place, so never pass a literal. They answer 1 and set *code for a known
// keyword, else 0. A null argument answers 0 and, except for the topology, is reported.
VXGEO_API int gx_te_set_topology(char* name, int32_t* code);
VXGEO_API int gx_te_set_primary_aggregation(char* name, uint32_t* code);
VXGEO_API int gx_te_set_secondary_aggregation(char* name, int32_t* code);

// The writers put a code's keyword ("ANY" or "NONE" when it has none) into GX_TE_KEYWORD_SIZE bytes. 0 for null.
VXGEO_API int gx_te_set_topology_name(char* buffer, int32_t code);
VXGEO_API int gx_te_set_primary_aggregation_name(char* buffer, int32_t code);
VXGEO_API int gx_te_set_secondary_aggregation_name(char* buffer, int32_t code);

// Whether the three codes go together. ANY goes with everything: a run asks again once it knows its inputs.
VXGEO_API int gx_te_check_aggregation(uint32_t topology, uint32_t primary, int32_t secondary);

VXGEO_END_C

#endif
