// Well-known binary as another tool reads it: the rings of its polygons, and the rule that OGC sets for them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "cogo/orientation.hpp"
#include "vxgeo/coord.h"

using wkb_ring = std::vector<st_coord>;
using wkb_polygon = std::vector<wkb_ring>;  // the shell first

// The polygons of little-endian WKB, in the order written, wherever they lie in a collection.
inline std::vector<wkb_polygon> polygons_in_wkb(std::string_view wkb) {
    std::vector<wkb_polygon> polygons;
    size_t offset = 0;
    const auto take = [&]<class Number>(Number& number) {
        if (offset + sizeof number > wkb.size()) return false;
        std::memcpy(&number, wkb.data() + offset, sizeof number);
        offset += sizeof number;
        return true;
    };
    const auto take_line = [&](wkb_ring& line) {
        uint32_t count = 0;
        if (!take(count)) return false;
        for (line.resize(count); st_coord & p : line) {
            p.z = VXGEO_ZNULL;
            if (!take(p.x) || !take(p.y)) return false;
        }
        return true;
    };
    while (offset < wkb.size()) {
        uint8_t order = 0;
        uint32_t type = 0, count = 0;
        wkb_ring line;
        double x = 0, y = 0;
        if (!take(order) || !take(type)) break;
        EXPECT_EQ(order, 1) << "at " << offset;
        if (offset == wkb.size()) break;
        bool read = true;
        if (type == 1) read = take(x) && take(y);
        if (type == 2) read = take_line(line);
        if (type == 3) {
            read = take(count);
            for (wkb_polygon& polygon = polygons.emplace_back(); read && polygon.size() < count;) {
                read = take_line(polygon.emplace_back());
            }
        }
        if (type > 3) read = take(count);
        if (!read) break;
    }
    EXPECT_EQ(offset, wkb.size()) << "WKB that does not read to its end";
    return polygons;
}

// Whether the ring comes back to one of its places before its end, which an OGC ring may not.
inline bool touches_itself(const wkb_ring& ring) {
    std::set<std::pair<double, double>> passed;
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        if (!passed.emplace(ring[k].x + 0.0, ring[k].y + 0.0).second) return true;
    }
    return false;
}

inline bool has_ring_touching_itself(std::string_view wkb) {
    for (const wkb_polygon& polygon : polygons_in_wkb(wkb)) {
        for (const wkb_ring& ring : polygon) {
            if (touches_itself(ring)) return true;
        }
    }
    return false;
}

// Whether two edges of the polygons meet anywhere but at a vertex of both: a spike, a ring that crosses itself, or two
// rings that cross or share a stretch. Exact, and quadratic: for small results only.
inline bool has_edges_meeting_between_vertices(std::string_view wkb) {
    std::vector<std::pair<st_coord, st_coord>> edges;
    for (const wkb_polygon& polygon : polygons_in_wkb(wkb)) {
        for (const wkb_ring& ring : polygon) {
            for (size_t k = 1; k < ring.size(); ++k) {
                if (ring[k - 1].x != ring[k].x || ring[k - 1].y != ring[k].y) edges.emplace_back(ring[k - 1], ring[k]);
            }
        }
    }
    const auto same = [](const st_coord& p, const st_coord& q) { return p.x == q.x && p.y == q.y; };
    // Whether p lies on the edge a-b other than at its ends.
    const auto inside = [&](const st_coord& p, const st_coord& a, const st_coord& b) {
        return exact_turn(a, b, p) == 0 && !same(p, a) && !same(p, b) && std::min(a.x, b.x) <= p.x &&
               p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const auto& [a0, a1] = edges[i];
            const auto& [b0, b1] = edges[j];
            if (inside(b0, a0, a1) || inside(b1, a0, a1) || inside(a0, b0, b1) || inside(a1, b0, b1)) return true;
            if ((same(a0, b0) && same(a1, b1)) || (same(a0, b1) && same(a1, b0))) return true;
            const int b0_about_a = exact_turn(a0, a1, b0), b1_about_a = exact_turn(a0, a1, b1);
            const int a0_about_b = exact_turn(b0, b1, a0), a1_about_b = exact_turn(b0, b1, a1);
            if (b0_about_a * b1_about_a < 0 && a0_about_b * a1_about_b < 0) return true;
        }
    }
    return false;
}
