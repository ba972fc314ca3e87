// The geometry model: a geometry is a list of points, curves, paths and polygons.
//
//     spatialobject -> primitives -> polygon -> rings (paths) -> curves -> coordinates
//
// The geometry record is the caller's; it owns its lists, and every record in a list owns the lists in it. Appending
// a record copies it by value and so hands its lists over. Flags, envelopes and centroids mean something only after
// vxgeo_prepare_geometry, which the library runs on all it reads or builds. The `expanded` and `vertices` lists are
// caches: even an operation that only reads may fill them, and whoever changes coordinates must release them.
#ifndef VXGEO_GEOMETRY_H
#define VXGEO_GEOMETRY_H

#include "vxgeo/coord.h"
#include "vxgeo/nlst.h"

VXGEO_BEGIN_C

// Types of primitive.
enum { VXGEO_POINT = 1, VXGEO_CURVE = 2, VXGEO_PATH = 3, VXGEO_POLYGON = 4 };

// Kinds of curve.
enum {
    VXGEO_POLYLINE = 1,
    VXGEO_ARC = 2,     // 2n + 1 coordinates: start, middle, end, middle, end, ...; a circle is P, centre, P
    VXGEO_BEZIER = 3,  // 3n + 1 coordinates; measured, tested and written as its control polygon
    VXGEO_SPLINE = 4   // a tangent-controlled curve through its coordinates
};

// Directions of a curve or path.
enum { VXGEO_REVERSE = 0, VXGEO_FORWARD = 1, VXGEO_NO_DIRECTION = 2 };

// OGC types of a geometry. These are not the codes inside well-known binary.
enum {
    VXGEO_OGC_NONE = 0,
    VXGEO_OGC_POINT = 1,
    VXGEO_OGC_CURVE = 2,
    VXGEO_OGC_LINESTRING = 3,
    VXGEO_OGC_SURFACE = 4,
    VXGEO_OGC_POLYGON = 5,
    VXGEO_OGC_COLLECTION = 6,
    VXGEO_OGC_MULTIPOINT = 7,
    VXGEO_OGC_MULTICURVE = 8,
    VXGEO_OGC_MULTILINESTRING = 9,
    VXGEO_OGC_MULTISURFACE = 10,
    VXGEO_OGC_MULTIPOLYGON = 11
};

// How a symbol is drawn at a point: scaled, and turned towards the orientation point.
typedef struct st_point_dynamic {
    float xscale, yscale;
    st_coord orientation;
} st_point_dynamic;

typedef struct st_point {
    st_coord coord;
    st_point_dynamic* dynamic;  // from gx_alloc, or null
} st_point;

typedef struct st_curve {
    st_coord centroid;  // a point on the curve
    int32_t closed;
    int32_t invalid;
    int32_t direction;
    int32_t kind;
    nlst* coords;                // st_coord, or null
    st_curve_tangents tangents;  // of a spline
    nlst* expanded;              // st_coord: an arc or spline densified, or null
} st_curve;

// Curves meant to meet end to end, each in either direction.
typedef struct st_path {
    st_coord centroid;  // a point on the path, if that is contiguous
    int32_t closed;
    int32_t contiguous;
    int32_t direction;
    nlst* curves;    // st_curve, or null
    nlst* vertices;  // st_coord: the curves joined, or null
} st_path;

typedef struct st_polygon {
    st_coord centroid;  // a point inside where one was found, else on the exterior
    int32_t valid;      // every ring is closed
    st_path exterior;
    nlst* interiors;  // st_path, or null
} st_polygon;

typedef struct st_geometric_primitive {
    int32_t type;
    union {
        st_point point;
        st_curve curve;
        st_path path;
        st_polygon polygon;
    } body;
    st_coord llb, urt;  // envelope: lower-left-bottom and upper-right-top corner
} st_geometric_primitive;

typedef struct spatialobject {
    nlst* primitives;  // st_geometric_primitive, or null
    st_coord centroid;
    st_coord orientation;
    st_coord llb, urt;
    int32_t assembled;
    int32_t csid;      // coordinate system
    int32_t ogc_type;  // unless VXGEO_OGC_NONE, the geometry is stored as well-known binary
} spatialobject;

// Finishes a geometry that was built or changed: sets the flags, builds missing caches, computes envelopes and
// centroids (the geometry's own centroid only when unset) and re-derives an OGC type that is set. A broken rule
// shows in the flags and is not reported.
VXGEO_API void vxgeo_prepare_geometry(spatialobject* geometry);

// The full checks, which set the flags as preparing does; they also densify arcs and splines. A path need not be
// contiguous or closed, but every ring of a polygon must be both.
//  - Given `valid`, a check is silent: it sets every flag it reaches, writes 1 when the record is valid and 0 when it
//    is not, and answers 1.
//  - Given null, it reports the first rule broken, with the code of docs/errors.md that names it ("UVX_6" for a ring
//    that is not closed), and answers 0; a valid record answers 1.
// A null record is reported as "UVX_1" and answers 0, leaving `valid` alone. A point breaks no rule.
VXGEO_API int vxgeo_check_point(const st_point* point, int* valid);
VXGEO_API int vxgeo_check_curve(st_curve* curve, int* valid);
VXGEO_API int vxgeo_check_path(st_path* path, int* valid);
VXGEO_API int vxgeo_check_polygon(st_polygon* polygon, int* valid);
// Each primitive in turn. An allocated primitive list that is empty is released, leaving a null one.
VXGEO_API int vxgeo_check_geometry(spatialobject* geometry, int* valid);

// 1 when the flags that the last full check left allow the geometry to be used, else 0; every func_* and pred_* asks
// it of each input, and functions.h says what else makes an input unusable. It reads only the flags and prints
// nothing. A geometry without a primitive list passes; one with an empty list does not, nor does a polygon that was
// never checked. A null geometry is reported and answers 0.
VXGEO_API int vxgeo_quick_check_geometry(const spatialobject* geometry);

// Computes the envelopes of a checked geometry and of its primitives, and their centroids: a valid polygon keeps a
// centroid that lies inside it, and the geometry keeps its own when set. Builds missing caches on the way. 1, or 0
// when memory ran out for one of those, which leaves the results only approximate, or after a report for null.
VXGEO_API int vxgeo_envelop_geometry(spatialobject* geometry);

// Releases the primitives, leaving a null list and the other fields as they are. Answers 1.
VXGEO_API int vxgeo_free_geometry(spatialobject* geometry);

// Nulls every `expanded` and `vertices` list WITHOUT releasing it, for a geometry that only borrowed them. Answers 1.
VXGEO_API int vxgeo_clear_geometry(spatialobject* geometry);

// Appends a record to a list of such records, which takes over what the record owns. 1, or 0 after a report.
VXGEO_API int vxgeo_add_curve_list(nlst* list, const void* curve);
VXGEO_API int vxgeo_add_path_list(nlst* list, const void* path);
VXGEO_API int vxgeo_add_geometry_list(nlst* list, const void* primitive);

// What repeated `_wstate` predicates remember about one geometry. It must be dropped when the geometry changes.
typedef struct vxgeo_so_state vxgeo_so_state;

// A state's entry for one primitive: kind 0 while empty, VXGEO_POLYGON once `data` is that polygon's edge index.
typedef struct vxgeo_so_slot {
    int32_t kind;
    void* data;
} vxgeo_so_slot;

// A new state; null for a null or empty geometry, or without memory.
VXGEO_API vxgeo_so_state* vxgeo_so_state_create(const spatialobject* geometry);
// Releases a state. Null is accepted; a pointer to anything else is reported and left alone.
VXGEO_API void vxgeo_so_state_drop(vxgeo_so_state* state);

VXGEO_END_C

#endif
