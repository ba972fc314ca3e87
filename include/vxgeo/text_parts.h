// The parts of the text language's parser, for a host that lexes or calls the constructors itself.
#ifndef VXGEO_TEXT_PARTS_H
#define VXGEO_TEXT_PARTS_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// ---- The lexer

enum {
    VXGEO_TOKEN_END = 0,  // also what a lexer answers once it has met an error

    // Constructors.
    VXGEO_TOKEN_CLOSED = 1,
    VXGEO_TOKEN_FORWARD = 2,
    VXGEO_TOKEN_REVERSE = 3,
    VXGEO_TOKEN_ASSEMBLED = 4,
    VXGEO_TOKEN_SPATIAL = 5,
    VXGEO_TOKEN_POLYGON = 6,
    VXGEO_TOKEN_PATH = 7,
    VXGEO_TOKEN_POLYLINE = 8,
    VXGEO_TOKEN_ARC = 9,
    VXGEO_TOKEN_CIRCLE = 10,
    VXGEO_TOKEN_BEZIER = 11,
    VXGEO_TOKEN_SPLINE = 12,
    VXGEO_TOKEN_POINT = 13,
    VXGEO_TOKEN_POINT_DYNAMIC = 14,
    VXGEO_TOKEN_BOX = 25,
    VXGEO_TOKEN_BOX_WH = 26,
    VXGEO_TOKEN_QUAD = 27,
    VXGEO_TOKEN_TRIANGLE = 28,

    // Maths functions.
    VXGEO_TOKEN_SIN = 15,
    VXGEO_TOKEN_COS = 16,
    VXGEO_TOKEN_TAN = 17,
    VXGEO_TOKEN_ASIN = 18,
    VXGEO_TOKEN_ACOS = 19,
    VXGEO_TOKEN_ATAN = 20,
    VXGEO_TOKEN_ATAN2 = 21,
    VXGEO_TOKEN_SQRT = 22,
    VXGEO_TOKEN_ABS = 23,
    VXGEO_TOKEN_POW = 24,

    VXGEO_TOKEN_EMPTY = 29,

    // Type names that the parser refuses.
    VXGEO_TOKEN_LINESTRING = 30,
    VXGEO_TOKEN_MULTIPOINT = 31,
    VXGEO_TOKEN_MULTILINESTRING = 32,
    VXGEO_TOKEN_MULTIPOLYGON = 33,
    VXGEO_TOKEN_COLLECTION = 34,

    VXGEO_TOKEN_IDENTIFIER = 64,
    VXGEO_TOKEN_COMMA = 65,
    VXGEO_TOKEN_LEFT_CURLY = 66,
    VXGEO_TOKEN_RIGHT_CURLY = 67,
    VXGEO_TOKEN_LEFT_PAREN = 68,
    VXGEO_TOKEN_RIGHT_PAREN = 69,
    VXGEO_TOKEN_LEFT_SQUARE = 70,
    VXGEO_TOKEN_RIGHT_SQUARE = 71,
    VXGEO_TOKEN_EQUAL = 72,
    VXGEO_TOKEN_PLUS = 73,
    VXGEO_TOKEN_MINUS = 74,
    VXGEO_TOKEN_TIMES = 75,
    VXGEO_TOKEN_DIVIDE = 76,
    VXGEO_TOKEN_TRUE = 77,
    VXGEO_TOKEN_FALSE = 78,
    VXGEO_TOKEN_NUMBER = 79,
    VXGEO_TOKEN_STRING = 80,
    VXGEO_TOKEN_LIST = 81,
    VXGEO_TOKEN_ILLEGAL = 128
};

// The caller's, for one pass over one text. It owns nothing.
typedef struct vxgeo_lex_state {
    const char* start;
    const char* cursor;  // the next unread character
    int16_t token;
    int32_t error;   // once set, the lexer has stopped
    char text[512];  // of the current token
    char display[256];
    char location[256];
    double number;  // of a number token; never negative unless it is a named constant
} vxgeo_lex_state;

// Starts on a zero-ended text, which must outlive the state; a null text is an empty one. Each lexer operation reports
// a null state ("UVX_1"), and then answers the end token, or null.
VXGEO_API void vxgeo_lex_init(const char* text, vxgeo_lex_state* lex);
// Reads the next token and returns its code. A malformed token is reported and sets the error flag.
VXGEO_API int16_t vxgeo_lex(vxgeo_lex_state* lex);
// The current token described at length, or in short; both use the state's display buffer.
VXGEO_API char* vxgeo_lex_token(vxgeo_lex_state* lex);
VXGEO_API char* vxgeo_lex_stoken(vxgeo_lex_state* lex);
// "<before>|<after>": up to 20 characters on each side of the cursor, in the state's location buffer.
VXGEO_API char* vxgeo_lex_where(vxgeo_lex_state* lex);

// ---- Values

enum {
    VXGEO_VALUE_NONE = 0,  // what is left where a value was moved out
    VXGEO_VALUE_GEOMETRY = 1,
    VXGEO_VALUE_POINT = 2,
    VXGEO_VALUE_CURVE = 3,
    VXGEO_VALUE_PATH = 4,
    VXGEO_VALUE_POLYGON = 5,
    VXGEO_VALUE_NUMBER = 6,
    VXGEO_VALUE_BOOLEAN = 7,
    VXGEO_VALUE_POINT_LIST = 8,
    VXGEO_VALUE_CURVE_LIST = 9,
    VXGEO_VALUE_PATH_LIST = 10,
    VXGEO_VALUE_POLYGON_LIST = 11,
    VXGEO_VALUE_PRIMITIVE_LIST = 12
};

// Owns all that its payload refers to.
typedef struct vxgeo_value {
    uint8_t kind;
    union {
        spatialobject geometry;
        st_point point;
        st_curve curve;
        st_path path;
        st_polygon polygon;
        double number;
        uint32_t boolean;
        nlst* list;  // of st_point, st_curve, st_path, st_polygon or st_geometric_primitive
    } as;
} vxgeo_value;

enum { VXGEO_MAX_ARGS = 6 };

typedef struct vxgeo_args {
    uint32_t count;
    vxgeo_value values[VXGEO_MAX_ARGS];
} vxgeo_args;

// Moves a value into a geometry without primitives: a geometry replaces `out`, a primitive or list becomes its list.
// A lone primitive lends `out` its centroid if that has none. 1, or 0 after a report, the value still being the
// caller's. Here and below the lexer state serves only the reports and may be null; a null value, argument block or
// geometry is reported ("UVX_1") and answers 0.
VXGEO_API int vxgeo_parse_cast(vxgeo_lex_state* lex, spatialobject* out, vxgeo_value* value);
// The coordinates of a list of st_point as a new list for the caller to nlst_free; null without memory.
VXGEO_API nlst* vxgeo_parse_plist(const nlst* points);

// ---- Constructors

// Calls the constructor or maths function of that token: 1 with a new value in `out`, or 0 after a report ("UVX2N"
// when it takes no such arguments). Whether or not it succeeds, what it has taken from the arguments is gone from
// them, and the rest is still the caller's. Results are neither checked nor prepared.
VXGEO_API int vxgeo_parse_dispatch(vxgeo_lex_state* lex, int16_t token, vxgeo_args* args, vxgeo_value* out);

// The same for one function each. A name's ending spells the arguments that it is for: d a number, p a point, c a
// curve, h a path, n a polygon, and l before one of these a list. A point beyond those needed is the centroid.
typedef int vxgeo_constructor(vxgeo_lex_state* lex, vxgeo_args* args, vxgeo_value* out);

VXGEO_API vxgeo_constructor vxgeo_point_p, vxgeo_point_2d, vxgeo_point_3d, vxgeo_point_lp, vxgeo_pointdynamic;
VXGEO_API vxgeo_constructor vxgeo_polyline_pp, vxgeo_polyline_lp, vxgeo_polyline_lpp, vxgeo_circulararc_ppp,
    vxgeo_circulararc_lp, vxgeo_circulararc_lpp, vxgeo_circle_pp, vxgeo_circle_pd, vxgeo_circle_ddd,
    vxgeo_piecewisebezier_lp, vxgeo_piecewisebezier_lpp;
VXGEO_API vxgeo_constructor vxgeo_vx_curve_lp, vxgeo_vx_curve_lpp, vxgeo_vx_curve_dlp, vxgeo_vx_curve_dlpp,
    vxgeo_vx_curve_lpd, vxgeo_vx_curve_lpdp, vxgeo_vx_curve_dlpd, vxgeo_vx_curve_dlpdp;
VXGEO_API vxgeo_constructor vxgeo_path_c, vxgeo_path_cp, vxgeo_path_lp, vxgeo_path_lpp, vxgeo_path_lc, vxgeo_path_lcp;

// An exterior, then perhaps holes.
VXGEO_API vxgeo_constructor vxgeo_polygon_c, vxgeo_polygon_cp, vxgeo_polygon_cc, vxgeo_polygon_ccp, vxgeo_polygon_ch,
    vxgeo_polygon_chp, vxgeo_polygon_cn, vxgeo_polygon_cnp, vxgeo_polygon_clp, vxgeo_polygon_clpp, vxgeo_polygon_clc,
    vxgeo_polygon_clcp, vxgeo_polygon_clh, vxgeo_polygon_clhp, vxgeo_polygon_cln, vxgeo_polygon_clnp;
VXGEO_API vxgeo_constructor vxgeo_polygon_h, vxgeo_polygon_hp, vxgeo_polygon_hc, vxgeo_polygon_hcp, vxgeo_polygon_hh,
    vxgeo_polygon_hhp, vxgeo_polygon_hn, vxgeo_polygon_hnp, vxgeo_polygon_hlp, vxgeo_polygon_hlpp, vxgeo_polygon_hlc,
    vxgeo_polygon_hlcp, vxgeo_polygon_hlh, vxgeo_polygon_hlhp, vxgeo_polygon_hln, vxgeo_polygon_hlnp;
VXGEO_API vxgeo_constructor vxgeo_polygon_lp, vxgeo_polygon_lpp, vxgeo_polygon_lpc, vxgeo_polygon_lpcp,
    vxgeo_polygon_lph, vxgeo_polygon_lphp, vxgeo_polygon_lpn, vxgeo_polygon_lpnp, vxgeo_polygon_lplp,
    vxgeo_polygon_lplpp, vxgeo_polygon_lplc, vxgeo_polygon_lplcp, vxgeo_polygon_lplh, vxgeo_polygon_lplhp,
    vxgeo_polygon_lpln, vxgeo_polygon_lplnp;
VXGEO_API vxgeo_constructor vxgeo_polygon_lc, vxgeo_polygon_lcp, vxgeo_polygon_lcc, vxgeo_polygon_lccp,
    vxgeo_polygon_lch, vxgeo_polygon_lchp, vxgeo_polygon_lcn, vxgeo_polygon_lcnp, vxgeo_polygon_lclp,
    vxgeo_polygon_lclpp, vxgeo_polygon_lclc, vxgeo_polygon_lclcp, vxgeo_polygon_lclh, vxgeo_polygon_lclhp,
    vxgeo_polygon_lcln, vxgeo_polygon_lclnp;

VXGEO_API vxgeo_constructor vxgeo_box_bycoord, vxgeo_box_lp, vxgeo_box, vxgeo_box_wh_bycoord, vxgeo_quad, vxgeo_quad_lp,
    vxgeo_triangle, vxgeo_triangle_lp;
VXGEO_API vxgeo_constructor vxgeo_assembled, vxgeo_assembled_primitive, vxgeo_closed, vxgeo_forwarddirection,
    vxgeo_reversedirection;

// Angles are in degrees.
VXGEO_API vxgeo_constructor vxgeo_sin, vxgeo_cos, vxgeo_tan, vxgeo_asin, vxgeo_acos, vxgeo_atan, vxgeo_atan2,
    vxgeo_sqrt, vxgeo_abs, vxgeo_pow;

VXGEO_END_C

#endif
