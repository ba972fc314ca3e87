// The keywords of the engine's codes, and which codes go together.
#include <cstring>
#include <span>

#include "engine/core/rules.hpp"
#include "runtime/ascii.hpp"
#include "runtime/report.hpp"

namespace {

// Translates between keywords and codes with one table for each kind of code, searched from the
// top in both directions. Reading accepts each entry, while writing stops at the first with the
// code, so a synonym is read but never written. `gx_te_check_aggregation` then judges a topology,
// primary and secondary together, and uses the table of primaries to tell known codes from unknown
// ones.
constexpr reporter report{"gx_te_util"};

// The first keyword of a code is the one written; later ones are synonyms.
struct keyword {
    // Has to be in capitals, as input is raised to capitals and then compared exactly.
    const char* name;
    int32_t code;
};

// SPAGHETTI reads as LINEAR and is written back as LINEAR, which stands first.
constexpr keyword topologies[] = {
    {"ANY", GX_TE_TOPOLOGY_ANY},         {"NODE", GX_TE_TOPOLOGY_NODE},        {"LINEAR", GX_TE_TOPOLOGY_LINEAR},
    {"SURFACE", GX_TE_TOPOLOGY_SURFACE}, {"SPAGHETTI", GX_TE_TOPOLOGY_LINEAR},
};

constexpr keyword primaries[] = {
    {"SINGLE", GX_TE_SINGLE},
    {"SPLIT", GX_TE_SPLIT},
    {"ALL", GX_TE_ALL},
    {"BRANCH", GX_TE_BRANCH},
    {"CONTIGUOUS", GX_TE_CONTIGUOUS},
    {"DISSOLVE", GX_TE_DISSOLVE},
    {"ERASE_IN", GX_TE_ERASE_IN},
    {"ERASE_OUT", GX_TE_ERASE_OUT},
    {"BUFFER", GX_TE_BUFFER},
    {"ADJACENT", GX_TE_ADJACENT},
    {"JOIN", GX_TE_JOIN},
    {"PRESERVE", GX_TE_PRESERVE},
    {"UNCLOSED", GX_TE_UNCLOSED},
    {"INTERSECT", GX_TE_INTERSECT},
    {"INTERSECT_NODES", GX_TE_INTERSECT_NODES},
    {"OVERLAY_NODES", GX_TE_OVERLAY_NODES},
    {"SYMMETRIC_DIFFERENCE", GX_TE_SYMMETRIC_DIFFERENCE},
    {"ALL_PRESERVE", GX_TE_ALL_PRESERVE},
    {"BREAK", GX_TE_BREAK},
    {"BUFFER_ALL", GX_TE_BUFFER_ALL},
    {"BUFFER_SPLIT", GX_TE_BUFFER_SPLIT},
    {"BUFFER_OVERLAP", GX_TE_BUFFER_OVERLAP},
    {"CONVEX_HULL", GX_TE_CONVEX_HULL},
    {"DIFFERENCE", GX_TE_DIFFERENCE},
    {"DISTANCE", GX_TE_DISTANCE},
    {"LOADER", GX_TE_LOADER},
    {"RELATE", GX_TE_RELATE},
    {"BOUNDARY", GX_TE_BOUNDARY},
    {"SHARED", GX_TE_SHARED},
    {"ADJUST", GX_TE_ADJUST},
    {"DISTANCE_SPHERICAL", GX_TE_DISTANCE_SPHERICAL},
};

// The order of synonyms matters: putting DROP_SPIKES above INCURSION would change what is written
// for their code.
constexpr keyword secondaries[] = {
    {"DISCARD", GX_TE_SECONDARY_DISCARD},
    {"NONE", GX_TE_SECONDARY_NONE},
    {"INCURSION", GX_TE_SECONDARY_INCURSION},
    {"DROP_SPIKES", GX_TE_SECONDARY_INCURSION},
    {"EXCURSION", GX_TE_SECONDARY_EXCURSION},
    {"DROP_DANGLES", GX_TE_SECONDARY_EXCURSION},
    {"COMMON_EDGE", GX_TE_SECONDARY_COMMON_EDGE},
    {"COMMON_CROSS", GX_TE_SECONDARY_COMMON_CROSS},
    {"COMMON_TOUCH", GX_TE_SECONDARY_COMMON_TOUCH},
    {"COMMON_ENDS", GX_TE_SECONDARY_COMMON_ENDS},
    {"COMMON_ALL", GX_TE_SECONDARY_COMMON_ALL},
    {"CROSSING", GX_TE_SECONDARY_CROSSING},
    {"ALL_CROSSING", GX_TE_SECONDARY_ALL_CROSSING},
    {"MIN", GX_TE_SECONDARY_MIN},
    {"MAX", GX_TE_SECONDARY_MAX},
    {"LINEAR", GX_TE_SECONDARY_LINEAR},
    {"SINGLE", GX_TE_SECONDARY_LINEAR},
    {"ALL", GX_TE_SECONDARY_LINEAR},
    {"ALL_POINTS", GX_TE_SECONDARY_ALL_POINTS},
};

template <class Code>
bool parse_keyword(std::span<const keyword> table, char* name, Code& code) {
    // Works in the caller's buffer, which must be writable and stays in capitals even when no
    // keyword matches. The code is set only on a match.
    gx_te_string_upper(name);
    for (const keyword& entry : table) {
        if (std::strcmp(entry.name, name) != 0) continue;
        code = static_cast<Code>(entry.code);
        return true;
    }
    return false;
}

// Without a fallback, null means that the table lacks the code; `gx_te_check_aggregation` uses
// this as a membership test.
const char* keyword_of(std::span<const keyword> table, int32_t code, const char* fallback = nullptr) {
    for (const keyword& entry : table) {
        if (entry.code == code) return entry.name;
    }
    return fallback;
}

// `strcpy` returns the buffer, so the answer is true unless the buffer is null. The caller must
// provide room: the longest keyword, SYMMETRIC_DIFFERENCE, takes 21 bytes with its terminator.
bool write_keyword(char* buffer, const char* name) { return buffer && std::strcpy(buffer, name); }

constexpr bool suits_surfaces(int32_t secondary) {
    // Relies on the numeric order of the codes: one added between these two would be accepted for
    // surfaces too.
    return (secondary >= GX_TE_SECONDARY_DISCARD && secondary <= GX_TE_SECONDARY_EXCURSION) ||
           secondary == GX_TE_SECONDARY_LINEAR;
}

constexpr bool suits_intersect_nodes(int32_t secondary) {
    return (secondary >= GX_TE_SECONDARY_COMMON_EDGE && secondary <= GX_TE_SECONDARY_ALL_CROSSING) ||
           is_one_of(secondary, GX_TE_SECONDARY_LINEAR, GX_TE_SECONDARY_ALL_POINTS);
}

}  // namespace

char* gx_te_string_upper(char* text) {
    for (char* c = text; c && *c; ++c) *c = to_ascii_upper(*c);
    return text;
}

// A null argument answers 0 quietly here, whereas the two aggregation setters raise an engine
// fault for it.
int gx_te_set_topology(char* name, int32_t* code) { return name && code && parse_keyword(topologies, name, *code); }

int gx_te_set_primary_aggregation(char* name, uint32_t* code) {
    return name && code ? parse_keyword(primaries, name, *code) : report.engine_fault();
}

int gx_te_set_secondary_aggregation(char* name, int32_t* code) {
    return name && code ? parse_keyword(secondaries, name, *code) : report.engine_fault();
}

int gx_te_set_topology_name(char* buffer, int32_t code) {
    // An unknown code becomes ANY, which `gx_te_set_topology` can read back.
    return write_keyword(buffer, keyword_of(topologies, code, "ANY"));
}

int gx_te_set_primary_aggregation_name(char* buffer, int32_t code) {
    // NONE is not a keyword of the primaries, so `gx_te_set_primary_aggregation` refuses it if it
    // is read back.
    return write_keyword(buffer, keyword_of(primaries, code, "NONE"));
}

int gx_te_set_secondary_aggregation_name(char* buffer, int32_t code) {
    // The primary codes whose keywords are synonyms of LINEAR are written as that.
    if (is_one_of(code, GX_TE_SINGLE, GX_TE_ALL)) code = GX_TE_SECONDARY_LINEAR;
    // Here NONE is a keyword, so an unknown code reads back as GX_TE_SECONDARY_NONE.
    return write_keyword(buffer, keyword_of(secondaries, code, "NONE"));
}

int gx_te_check_aggregation(uint32_t topology, uint32_t primary, int32_t secondary) {
    // ANY accepts each combination, even with codes that no table knows.
    if (topology == GX_TE_TOPOLOGY_ANY) return 1;
    if (topology > GX_TE_TOPOLOGY_SURFACE) return 0;

    const bool nodes = topology == GX_TE_TOPOLOGY_NODE;
    const bool lines = topology == GX_TE_TOPOLOGY_LINEAR;
    // Unlike `nodes` and `lines`, this already includes the test of the secondary, so the cases
    // below that use it refuse a surface with an unsuitable one.
    const bool surfaces = topology == GX_TE_TOPOLOGY_SURFACE && suits_surfaces(secondary);
    switch (primary) {
        case GX_TE_ADJUST: return 1;
        case GX_TE_BRANCH: return lines;
        case GX_TE_BUFFER_UNION: return surfaces;
        case GX_TE_CONTIGUOUS:
        case GX_TE_UNCLOSED:
        case GX_TE_OVERLAY_NODES: return lines || surfaces;
        // Written with `!nodes` because `surfaces` would apply the secondaries of surfaces, and
        // this primary has its own set.
        case GX_TE_INTERSECT_NODES: return !nodes && suits_intersect_nodes(secondary);
        case GX_TE_DISTANCE:
        case GX_TE_DISTANCE_SPHERICAL:
            // Depends on the secondary alone; each of the three topologies will do.
            return is_one_of(secondary, GX_TE_SECONDARY_MIN, GX_TE_SECONDARY_MAX, GX_TE_SECONDARY_LINEAR);
        // Other primaries need a keyword. Nodes and lines then pass with whatever secondary.
        default: return keyword_of(primaries, static_cast<int32_t>(primary)) && (nodes || lines || surfaces);
    }
}
