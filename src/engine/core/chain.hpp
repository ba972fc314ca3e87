// The chain: the engine's unit of work. It is a point or a directed piece of line, whose vertices each carry a
// tolerance, and which knows the inputs ("parents") that lie on either side of it.
//
//                 left parents
//     first o--------o-------->o last
//                 right parents            rings run clockwise, so a polygon lies on the right of its edges
//
// All chains of a run live by value in one nlst. Row 0 is the sentinel, which becomes the universe chain. Rows stay
// valid while the list grows; references do not.
#pragma once

#include "cogo/coord.hpp"
#include "engine/core/rules.hpp"
#include "runtime/list.hpp"

// A vertex and how far it may move. It converts to st_coord, but an array of these is no array of st_coord.
struct gx_te_coord : st_coord {
    double tol;
};

enum class chain_type : uint32_t {
    region = 0,  // a polygon's whole exterior, clockwise; kept beside its edges to answer "inside?"
    island = 1,  // the same for a hole
    path = 2,    // two or more vertices
    line = 3,    // two vertices
    arc = 4,     // start, a point between, end
    circle = 5,  // the centre
    curve = 6,   // a spline through its vertices
    node = 7,    // one vertex
};

enum class chain_status : uint32_t {
    ok = 0,
    free = 1,  // an unused row
    deleted = 2,
    invalid = 3,
    sentinel = 4,
    region = 5,  // a region or island, set aside for formation
};

// In a link or a face mark: none.
inline constexpr int32_t no_row = -1;
inline constexpr int32_t no_face = -1;

inline constexpr int32_t universe_row = 0;
inline constexpr int32_t first_chain_row = 1;

// Owns its coordinates, both parent lists and `dyn`; copying the record copies none of them.
struct gx_te_chain {
    int32_t id = no_row;  // its row, once the list is linked
    int32_t pid = 0;      // the input feature it came from; negative for the second operand
    chain_type type = chain_type::region;
    chain_status status = chain_status::ok;  // beside the mer: a search for neighbours reads both of every candidate
    ::mer mer{};                             // enlarged by the tolerances

    nlst* coords = nullptr;           // gx_te_coord
    nlst* right = nullptr;            // gx_te_parent
    nlst* left = nullptr;             // gx_te_parent
    st_point_dynamic* dyn = nullptr;  // a node's orientation and scale

    float tan_start = 0;  // a curve's end tangents, in radians
    float tan_end = 0;
    uint32_t tan_type = VXGEO_TANGENT_NONE;
    double radius = 0;  // of an arc or a circle

    int32_t lookup = first_operand;  // least and greatest side id of the inputs merged into it
    int32_t lookup_max = first_operand;

    int32_t polyl = no_face;  // the faces on its left and right
    int32_t polyr = no_face;
    int32_t el = 0;  // the next chain end round the node at its first vertex: +id a last vertex, -id a first one
    int32_t lr = 0;  // the same at its last vertex

    uint32_t adjuster = 0;  // 1: from an exact input, so its vertices never move

    int32_t fore = no_row;  // see links.hpp
    int32_t back = no_row;
    int32_t free = no_row;
};

constexpr bool is_live(const gx_te_chain& chain) { return chain.status == chain_status::ok; }
constexpr bool is_node(const gx_te_chain& chain) { return chain.type == chain_type::node; }
// A region or an island: a whole ring that takes no part in noding.
constexpr bool is_region(const gx_te_chain& chain) {
    return chain.type == chain_type::region || chain.type == chain_type::island;
}
// A path or a line.
constexpr bool is_straight(const gx_te_chain& chain) {
    return chain.type == chain_type::path || chain.type == chain_type::line;
}
// An arc, a circle or a curve: its vertices are not its shape.
constexpr bool is_curved(const gx_te_chain& chain) {
    return chain.type == chain_type::arc || chain.type == chain_type::circle || chain.type == chain_type::curve;
}
constexpr bool is_linear(const gx_te_chain& chain) { return is_straight(chain) || is_curved(chain); }

inline std::span<gx_te_coord> coords_of(gx_te_chain& chain) { return elements<gx_te_coord>(chain.coords); }
inline std::span<const gx_te_coord> coords_of(const gx_te_chain& chain) { return elements<gx_te_coord>(chain.coords); }

// Forgets, without freeing, whatever the record held.
inline void gx_te_geo_chain_default(gx_te_chain& chain) { chain = {}; }
// Frees what the chain owns and nulls those fields.
void gx_te_geo_free_chain(gx_te_chain& chain);
// Overwrites `copy` with a deep copy, which has coordinates only on request. After a failure it owns nothing.
int gx_te_geo_copy_chain(const gx_te_chain& chain, gx_te_chain& copy, bool with_coords);
// Gives a chain that has no dynamic record a copy of this one, which may be null.
int gx_te_geo_point_dynamic(gx_te_chain& chain, const st_point_dynamic* dynamic);

// A chain outside any list, freed when it goes out of scope.
struct owned_chain : gx_te_chain {
    owned_chain() = default;
    explicit owned_chain(chain_type of_type) { type = of_type; }
    owned_chain(const owned_chain&) = delete;
    owned_chain& operator=(const owned_chain&) = delete;
    ~owned_chain() { gx_te_geo_free_chain(*this); }
};

// ---- Lists of chains (see also gx_te_geo_chain_list_init and gx_te_geo_free_chain_list)

// Every row, the sentinel's included.
inline std::span<gx_te_chain> chains_of(nlst* chains) { return elements<gx_te_chain>(chains); }
inline std::span<const gx_te_chain> chains_of(const nlst* chains) { return elements<gx_te_chain>(chains); }

inline gx_te_chain& chain_at(nlst* chains, int32_t row) { return chains_of(chains)[row]; }
inline const gx_te_chain& chain_at(const nlst* chains, int32_t row) { return chains_of(chains)[row]; }

// The number of rows, which is also the row after the last.
inline int32_t row_count(const nlst* chains) { return static_cast<int32_t>(count_of(chains)); }
// Whether a run's list holds more than its sentinel.
inline bool has_chains(const nlst* chains) { return row_count(chains) > first_chain_row; }
// Every row but the sentinel's, live or not.
inline std::span<gx_te_chain> chains_after_sentinel(nlst* chains) {
    return chains_of(chains).subspan(std::min(row_count(chains), first_chain_row));
}

// Appends the chain to a list (created when null), which then owns its contents; the chain is reset to the defaults.
// After a failure it is unchanged.
[[nodiscard]] inline bool move_chain_to(nlst*& list, gx_te_chain& chain) {
    if (!append(list, chain)) return false;
    chain = {};
    return true;
}

// Owns a list of chains and their contents: a run's list (fill it with gx_te_geo_chain_list_init(&slot(), n)), or
// loose pieces without a sentinel.
struct owned_chain_list : owned_list<gx_te_chain> {
    using owned_list::owned_list;
    owned_chain_list(owned_chain_list&&) = default;
    owned_chain_list& operator=(owned_chain_list&&) = default;
    ~owned_chain_list() { clear(); }

    void clear() { gx_te_geo_free_chain_list(get(), 0); }
};

// Appends a sentinel.
int gx_te_geo_chain_universal_init(nlst* chains);
// Frees every chain and leaves only a fresh sentinel.
int gx_te_geo_chain_list_reset(nlst* chains);
// Appends deep copies of all chains of `source` to a list, which is created when null.
int gx_te_merge_chain_lists(nlst*& target, const nlst* source);
// Cleans each chain of `source`, moves those that stay live to `target` (created when null) and empties the others.
int gx_te_geo_transfer_clean_chains(nlst* source, nlst*& target, double tol);
