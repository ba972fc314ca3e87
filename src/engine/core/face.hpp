// The record of one ring found by the face walk. It lives here, below the walk, because the debug listings print it.
//
// A ring of positive area runs clockwise round a face. A ring of area 0 or less, a "negative", runs round the outside
// of one connected piece of the graph and is a hole of the face in which that piece lies.
#pragma once

#include <cstdint>

#include "engine/core/rules.hpp"
#include "runtime/list.hpp"

// The rows of the polygon list that no walk fills.
inline constexpr int32_t sliver_head_poly = 0;  // heads the `hole_list` of the faces that no input covers
inline constexpr int32_t outside_poly = 1;      // the unbounded face; its holes are the top-level rings
inline constexpr int32_t beyond_poly = 2;       // what lies outside the frame round the whole run
inline constexpr int32_t first_walked_poly = 3;

inline constexpr int32_t no_poly = 0;  // ends a list of rings; in `inside`, not placed yet

enum class ring_status : int32_t {
    open = 0,  // its ends do not meet, or it passes a chain on both sides
    closed = 1,
};

struct gx_te_poly {
    int32_t id = 0;                 // its row in the polygon list
    int32_t count = 0;              // chain sides walked, less one for each chain met on both sides
    int32_t start_chain = 0;        // where every later walk of the ring begins
    int32_t island_list = no_poly;  // in a face, its first hole; in a hole, the next hole of the same face
    int32_t hole_list = no_poly;    // the next face that no input covers
    ::mer mer = {far_away, far_away, VXGEO_ZNULL, -far_away, -far_away, VXGEO_ZNULL};
    double yxmax = -far_away;  // y of the first vertex with the largest x
    int32_t inside = no_poly;  // in a negative, the face round it
    double area = 0;           // positive clockwise
    ring_status status = ring_status::closed;
    bool discard = false;  // not to be output
    bool Spike = false;    // part of the ring, but not all, runs out and back along the same chains
    bool inside_target = false;
    bool cutter = false;  // lies inside a cutter
    int32_t lookup_max = -1;
    int32_t lookup_min = 0;
    int32_t n_parents = 0;
    int32_t n_coords = 0;
    nlst* cutter_list = nullptr;  // int32_t pids of the cutters round the face, ascending; owned
};

inline bool is_closed(const gx_te_poly& ring) { return ring.status == ring_status::closed; }
// A negative that is pruned to its dangles gets a positive area, but still lies in a face.
inline bool is_face(const gx_te_poly& ring) { return ring.area > 0 && ring.inside == no_poly; }
inline bool is_negative(const gx_te_poly& ring) { return ring.area <= 0; }

inline std::span<gx_te_poly> polys_of(nlst* polygons) { return elements<gx_te_poly>(polygons); }
inline gx_te_poly& poly_at(nlst* polygons, int32_t id) { return polys_of(polygons)[id]; }

// Visits the holes of a face until the visitor answers false, which is then the answer. The visitor may unlink the
// hole.
template <class Visit>
bool for_each_hole(const gx_te_poly& face, nlst* polygons, Visit visit) {
    for (int32_t id = face.island_list; id != no_poly;) {
        gx_te_poly& hole = poly_at(polygons, id);
        id = hole.island_list;
        if (!visit(hole)) return false;
    }
    return true;
}

// The same for any ring. A negative has no holes: its `island_list` leads on to the other holes of the face round it.
template <class Visit>
bool for_each_own_hole(const gx_te_poly& face, nlst* polygons, Visit visit) {
    return face.inside != no_poly || for_each_hole(face, polygons, visit);
}
