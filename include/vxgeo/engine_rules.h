// The records that describe a run of the topology engine: its rules, its inputs (packs) and its callbacks.
//
// All are plain values of the caller. Start each from its initialiser, then change what differs. An initialiser
// answers 1, or reports a null record ("UVX1M") and answers 0.
#ifndef VXGEO_ENGINE_RULES_H
#define VXGEO_ENGINE_RULES_H

#include "vxgeo/engine_codes.h"
#include "vxgeo/geometry.h"
#include "vxgeo/runtime.h"

VXGEO_BEGIN_C

// Names an input that covers a piece of the result. Two records have the same source when id and subid are equal.
typedef struct gx_te_parent {
    int32_t id;
    int32_t subid;
    uint32_t word;  // GX_TE_PARENT_* flags, and above them how many records were merged into this one (0 for one)
} gx_te_parent;

enum {
    GX_TE_PARENT_LINEAR = 1,    // the source is a curve or a path
    GX_TE_PARENT_SPIKE = 2,     // the source is a polygon, and this piece a spike of it
    GX_TE_PARENT_SURFACE = 4,   // the source is a polygon
    GX_TE_PARENT_BOUNDARY = 8,  // the source only borders this side; it does not cover it
    GX_TE_PARENT_HOLE = 16,     // the piece comes from a hole of the source
    GX_TE_PARENT_FLAGS = 31,
    GX_TE_PARENT_COUNT_SHIFT = 5
};

enum { GX_TE_TOL_FUZZY = 0, GX_TE_TOL_EXACT = 1 };

// Tolerances of a run or of one input. Verification makes end_tol >= vertex_tol >= same_tol >= 1e-10.
typedef struct gx_te_tol {
    uint32_t mode;      // GX_TE_TOL_EXACT: no tolerances or filters, and the input's vertices never move
    double end_tol;     // how far the first and last vertex of a line may move
    double vertex_tol;  // how far the others may
    double third_tol;
    double bend_filter;  // Douglas-Peucker tolerance; 0 is off
    double dist_filter;  // least distance between neighbouring vertices; 0 is off
    double min_area;     // smaller faces are dropped
    double same_tol;     // points this near are the same point
} gx_te_tol;

enum { GX_TE_WIDTH_OF_RUN = 0, GX_TE_WIDTH_OF_INPUT = 1 };

typedef struct gx_te_buffer_width {
    uint32_t mode;  // in an input's keys: whose width holds, GX_TE_WIDTH_OF_*
    double width;
    double left;
    double right;
    uint32_t sided;  // 0: `width` on both sides; else `left` and `right`
    uint32_t ellipse_mode;
} gx_te_buffer_width;

typedef struct gx_te_buffer {
    gx_te_buffer_width widths;
    uint32_t negative_allowed;  // 0 refuses a negative width for a point or a line
    uint32_t arc_points;        // fineness of the buffer's arcs; at least 3
    uint32_t buffer_option;
} gx_te_buffer;

enum { GX_TE_Z_SET_ALL = 0, GX_TE_Z_SET_MATCHING = 1, GX_TE_Z_KEEP = 2 };

// What happens to the z of every input vertex.
typedef struct gx_te_zcrd {
    uint32_t mode;  // GX_TE_Z_*
    double value;
    double match;
} gx_te_zcrd;

enum {
    GX_TE_DROP_POINTS = 0,
    GX_TE_DROP_CURVES = 1,
    GX_TE_DROP_POLYLINES = 2,
    GX_TE_DROP_OPEN_ARCS = 3,
    GX_TE_DROP_CLOSED_ARCS = 4,
    GX_TE_DROP_SPLINES = 5,  // Bezier and tangent-controlled curves
    GX_TE_DROP_PATHS = 6,
    GX_TE_DROP_BROKEN_PATHS = 7,
    GX_TE_DROP_POLYGONS = 8,
    GX_TE_DROP_INVALID_POLYGONS = 9,
    GX_TE_DROP_OPEN_HOLES = 10,  // a repair: the polygon itself stays
    GX_TE_DROP_EVERYTHING = 11,
    GX_TE_FILTER_FLAGS = 12
};

// Which primitives to leave out of an input or an output.
typedef struct gx_te_filter {
    uint32_t drop[GX_TE_FILTER_FLAGS];  // by GX_TE_DROP_*
} gx_te_filter;

// Places in both blocks of counters.
enum {
    GX_TE_COUNT_PRIMITIVES = 0,  // in `counts`: primitives loaded
    GX_TE_COUNT_GEOMETRIES = 0,  // in `outputs`: geometries handed to the output callback
    GX_TE_COUNT_FIRST_FEATURES = 1,
    GX_TE_COUNT_SECOND_FEATURES = 2,
    GX_TE_COUNT_POINTS = 3,
    GX_TE_COUNT_LINES = 4,
    GX_TE_COUNT_PATHS = 5,
    GX_TE_COUNT_ARCS = 6,
    GX_TE_COUNT_CIRCLES = 7,
    GX_TE_COUNT_CURVES = 8,
    GX_TE_COUNT_SURFACES = 9,
    GX_TE_COUNT_OPEN_SURFACES = 10,  // invalid polygons read, open rings written
    GX_TE_COUNT_VERTICES = 11,
    GX_TE_COUNT_SEGMENTS = 12,
    GX_TE_COUNT_FILTERED = 13,       // in `counts`
    GX_TE_COUNT_INNER_BORDERS = 13,  // in `outputs`: stretches of an intersection's rings with result on both sides
    GX_TE_COUNTERS = 14
};

// What a run learns about its inputs and results. Lengths and distances are -1 until there is one.
typedef struct gx_te_statistics {
    uint32_t counts[GX_TE_COUNTERS];   // of the input
    uint32_t outputs[GX_TE_COUNTERS];  // of the result
    uint32_t max_dim;                  // the working dimension, a GX_TE_TOPOLOGY_* value
    uint32_t dim_first;                // largest dimension of the first operand
    uint32_t dim_second;
    mer accumulated;  // envelope of all chains
    double max_tol;   // largest tolerance of any input
    double min_segment;
    double max_chain_length;
    double min_distance;  // the results of a DISTANCE run
    double max_distance;
    uint32_t max_vertices;
    uint32_t parent_ids;  // the last `pid` given out
    uint32_t eafs_outputs;
    uint32_t features;  // inputs encoded
    uint32_t self_crossings;
    uint32_t memory;                  // estimated bytes of the chain list
    uint32_t regions_unkeyed;         // polygon rings encoded for the first operand
    uint32_t regions_keyed;           // and for the second
    uint32_t linked_regions_unkeyed;  // how many of each were left after noding
    uint32_t linked_regions_keyed;
} gx_te_statistics;

// Kept by the default event callback, in seconds of the system clock.
typedef struct gx_te_trace_times {
    uint32_t reserved;
    uint32_t last_tick;
    uint32_t first_event;
    uint32_t previous_event;
} gx_te_trace_times;

// What an event callback receives. It may also be read as a plain int32_t.
typedef struct gx_te_event {
    int32_t event;  // GX_TE_EVENT_*
    const gx_te_callback* callback;
} gx_te_event;

// Receives each result with its gx_te_parent records, most common first (the list may be null). Both stay the
// engine's, but the callback may take the geometry's primitives away. Answers 1 to go on.
typedef int (*gx_te_output_function)(spatialobject* geometry, nlst* parents, void* data);
// Receives the loose ends met while surfaces are formed. Answers 0 to cancel.
typedef int (*gx_te_eafs_function)(spatialobject* geometry, void* data);
// Answers 0 to cancel.
typedef int (*gx_te_event_function)(gx_te_event* event, void* data);

// What to do with a result that holds points, or lines beside polygons.
enum {
    GX_TE_MIXTURE_KEEP = 0,
    GX_TE_MIXTURE_SKIP = 1,
    GX_TE_MIXTURE_BY_KIND = 2,      // one geometry per kind and per point; so does any other value
    GX_TE_MIXTURE_BY_PRIMITIVE = 3  // one geometry per primitive, mixed or not
};

// Bits of `postprocess`.
enum { GX_TE_DISSOLVE_INPUT_HOLES = 1, GX_TE_DISSOLVE_OUTPUT_HOLES = 2, GX_TE_REFORM_OUTPUT_POLYGONS = 4 };

// The settings of one run; it owns no memory. A run verifies the record in place and leaves its statistics there.
typedef struct gx_te_rules {
    mer extent;        // inputs wholly outside it are skipped
    int32_t topology;  // GX_TE_TOPOLOGY_*
    uint32_t primary;
    int32_t secondary;
    uint32_t mixture;  // GX_TE_MIXTURE_*

    // Switches, on when 1.
    uint32_t no_tolerance;       // no vertex moves
    uint32_t cluster_path_mode;  // interior vertices give way to other nodes
    uint32_t no_touch;           // chains are not cut against each other
    uint32_t intersect_mode;     // verification sets this and the next two from the operator
    uint32_t convex_hull;
    uint32_t dissolve;                 // INTERSECT: the faces on either side of a border within the result merge
    uint32_t nested;                   // the run serves another one
    uint32_t postprocess;              // bits, see above
    uint32_t join_dissolve;            // JOIN: dissolve each result
    uint32_t join_drop_unkeyed;        // JOIN: leave out chains with a negative side id
    uint32_t join_keep_negative_keys;  // JOIN: group those by their own id
    uint32_t self_cross_check;         // default on: cut each line at its own crossings
    uint32_t path_mode;                // default on; off encodes one chain per segment
    uint32_t per_feature_buffer;       // default on: an input may bring its own width
    uint32_t linearize;                // densify arcs and splines; needed for splines beyond about 6e8
    uint32_t keep_line_direction;      // default on: no piece is reversed to join it to another
    uint32_t reconnect_lines;          // default on: join the pieces of a linear result

    gx_te_buffer buffer;
    gx_te_zcrd zcrd;
    gx_te_tol tol;
    gx_te_statistics stats;

    gx_te_callback output;  // gx_te_output_function; required
    gx_te_callback eafs;    // gx_te_eafs_function
    gx_te_callback event;   // gx_te_event_function
    gx_te_callback error;   // gx_te_error_function
    gx_te_trace_times trace;

    int32_t csid;             // given to the results
    int32_t chain_list_size;  // first room of the chain list
} gx_te_rules;

// Who an input is and how it is to be read.
typedef struct gx_te_keys {
    gx_te_parent key;  // comes back among the parents of the results
    int32_t side_id;   // below 0 (the default): first operand; else second operand or cutter
    gx_te_tol tol;
    gx_te_filter filter;
    gx_te_buffer_width buffer;
} gx_te_keys;

enum { GX_TE_CLIP_NONE = 0, GX_TE_CLIP_ERASE_INSIDE = 1, GX_TE_CLIP_ERASE_OUTSIDE = 2 };

// Polygons that an input is cut with before the run sees it.
typedef struct gx_te_clip {
    spatialobject* geometry;
    int32_t mode;  // GX_TE_CLIP_*
} gx_te_clip;

// One input of a run, or one result of a run with list output.
typedef struct gx_te_pack {
    gx_te_keys keys;
    gx_te_clip clip;
    uint32_t by_pointer;     // 1: the input is *geometry_pointer, else `geometry`
    uint32_t free_after;     // 1: the run frees the input's contents once it has read them
    spatialobject geometry;  // owned by the pack
    spatialobject* geometry_pointer;
    nlst* extra;  // ADJUST: the gx_te_adjust_pair list, which the run sorts
} gx_te_pack;

// ADJUST moves every vertex within `tol` of the source onto the target.
typedef struct gx_te_adjust_pair {
    st_coord source;
    st_coord target;
    double tol;
} gx_te_adjust_pair;

VXGEO_API int gx_te_rules_init(gx_te_rules* rules);
VXGEO_API int gx_te_extent_init(mer* extent);  // the whole plane
VXGEO_API int gx_te_tol_init(gx_te_tol* tol);
VXGEO_API int gx_te_buffer_width_init(gx_te_buffer_width* widths);
VXGEO_API int gx_te_buffer_init(gx_te_buffer* buffer);
VXGEO_API int gx_te_zcrd_init(gx_te_zcrd* zcrd);
VXGEO_API int gx_te_filter_geom_init(gx_te_filter* filter, uint32_t value);  // every flag gets the value
VXGEO_API int gx_te_statistics_init(gx_te_statistics* stats);
VXGEO_API int gx_te_callback_init(gx_te_callback* callback);
VXGEO_API int gx_te_keys_init(gx_te_keys* keys);
VXGEO_API int gx_te_pack_init(gx_te_pack* pack);

// Frees the contents of the pack's own geometry and forgets, without freeing them, its pointer and its extra list.
VXGEO_API int gx_te_pack_free(gx_te_pack* pack);

// Orders and completes the rules, as every run does first. Answers 0, after telling the error callback, for codes
// that do not go together, a missing output callback, or BUFFER_ALL without a usable width.
VXGEO_API int gx_te_rules_verify(gx_te_rules* rules);

// Appends a gx_te_adjust_pair with a tolerance of at least 1e-10 to *list, which is created when null. A null point
// appends nothing and answers 1.
VXGEO_API int gx_te_add_distance_item(const st_coord* source, const st_coord* target, double tol, nlst** list);

VXGEO_END_C

#endif
