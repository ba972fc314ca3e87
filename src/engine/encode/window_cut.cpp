#include "engine/encode/window_cut.hpp"

#include <cmath>

#include "cogo/polyline_crossing.hpp"
#include "cogo/ring.hpp"
#include "cogo/tolerance.hpp"
#include "engine/core/output.hpp"
#include "engine/core/rules.hpp"
#include "engine/encode/chain_encoders.hpp"
#include "engine/encode/encoding.hpp"
#include "engine/encode/feature.hpp"
#include "geometry/check.hpp"
#include "geometry/translate.hpp"
#include "runtime/sort.hpp"
#include "vxgeo/construct.h"

namespace {

// Below this many vertices a polygon costs too little to be worth the question.
constexpr size_t least_vertices_to_give_up = 64;

// How far the window reaches beyond the other inputs: many times every tolerance and every probe of the run, and many
// rounding steps of the coordinates there.
constexpr double tolerances_of_margin = 1e4;
constexpr double rounding_steps_of_margin = 1e6;

double margin_of(const box2d& common, std::span<gx_te_pack> packs, const gx_te_rules& rules) {
    double reach = std::max({default_work_tolerance, rules.tol.end_tol, rules.tol.vertex_tol, rules.tol.same_tol});
    for (const gx_te_pack& pack : packs) reach = std::max({reach, pack.keys.tol.end_tol, pack.keys.tol.same_tol});
    const double size =
        std::max({std::fabs(common.xmin), std::fabs(common.ymin), std::fabs(common.xmax), std::fabs(common.ymax)});
    return tolerances_of_margin * reach + rounding_steps_of_margin * std::ldexp(size, -52);
}

bool is_empty(const box2d& box) { return !(box.xmin <= box.xmax && box.ymin <= box.ymax); }

// Whose envelope holds every point of it, as that of an arc or a spline need not.
bool is_made_of_polylines(const spatialobject& geometry) {
    return std::ranges::all_of(primitives_of(geometry), [](st_geometric_primitive& primitive) {
        return primitive.type == VXGEO_POINT ||
               for_each_curve(primitive, [](const st_curve& curve) { return curve.kind == VXGEO_POLYLINE; });
    });
}

std::span<const st_coord> ring_of(const st_path& ring) { return elements<st_coord>(ring.vertices); }

template <class Visit>
bool all_rings(const st_polygon& polygon, Visit visit) {
    return visit(polygon.exterior) &&
           std::ranges::all_of(holes_of(polygon), [&](const st_path& hole) { return visit(hole); });
}

bool segments_miss(std::span<const st_coord> ring, const box2d& window) {
    for (size_t i = 1; i < ring.size(); ++i) {
        if (boxes_meet(box_of(ring[i - 1], ring[i]), window)) return false;
    }
    return true;
}

// Each ring is a closed polyline, whose vertices are joined. A curve would be encoded as itself, not as its vertices.
bool is_usable(const st_polygon& polygon) {
    return polygon.valid && all_rings(polygon, [](const st_path& ring) {
               return ring.closed && is_one_polyline(ring) && ring_of(ring).size() >= min_ring_points;
           });
}

bool is_large(const st_geometric_primitive& primitive, const box2d& window) {
    if (primitive.type != VXGEO_POLYGON) return false;
    const st_polygon& polygon = primitive.body.polygon;
    if (ring_of(polygon.exterior).size() < least_vertices_to_give_up || !is_usable(polygon)) return false;
    const box2d box = box_of(envelope_of(primitive));
    return box.xmin < window.xmin || box.ymin < window.ymin || box.xmax > window.xmax || box.ymax > window.ymax;
}

bool misses(const st_polygon& polygon, const box2d& window) {
    return all_rings(polygon, [&](const st_path& ring) { return segments_miss(ring_of(ring), window); });
}

st_coord centre_of(const box2d& box) { return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, VXGEO_ZNULL}; }

// By the plain point test, which counts a ring's crossings as the run's regions do: a ring that crosses itself holds
// what it goes round an odd number of times. Nothing of the polygon comes near the window's centre.
bool holds(st_polygon& polygon, const box2d& window) {
    const st_coord centre = centre_of(window);
    int where = VXGEO_OUTSIDE;
    return vxgeo_inside_coord_polygon(&centre, &polygon, &where) && where == VXGEO_INSIDE;
}

bool hole_holds(st_path& hole, const box2d& window) {
    const st_coord centre = centre_of(window);
    int where = VXGEO_OUTSIDE;
    return vxgeo_inside_coord_path(&centre, &hole, &where) && where == VXGEO_INSIDE;
}

// A ring is worth cutting when less than this share of it lies within its frame.
constexpr size_t share_worth_cutting = 4;

// The window grown round every segment of the ring that meets it, and then by the margin; nothing when too many
// segments meet the window for the ring to be worth cutting.
std::optional<box2d> frame_round(std::span<const st_coord> ring, const result_window& window) {
    box2d frame = window.box;
    size_t meeting = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        const box2d segment = box_of(ring[i - 1], ring[i]);
        if (!boxes_meet(segment, window.box)) continue;
        if (++meeting * share_worth_cutting >= ring.size()) return std::nullopt;
        frame = united(frame, segment);
    }
    return widened(frame, window.margin);
}

bool is_simple(std::span<const st_coord> ring) { return find_self_crossing(ring) == GX_TE_COGO_NONE; }

bool append_ring(std::span<const st_coord> ring, spatialobject& copy) {
    owned_geometry outline, polygon;
    return vxgeo_make_polyline(ring.data(), static_cast<int>(ring.size()), outline.get()) &&
           vxgeo_make_polygon_noisland(polygon.get(), outline.get()) && move_primitives(copy, *polygon);
}

bool append_rectangle(const box2d& window, spatialobject& copy) {
    const st_coord corners[] = {{window.xmin, window.ymin, VXGEO_ZNULL},
                                {window.xmin, window.ymax, VXGEO_ZNULL},
                                {window.xmax, window.ymax, VXGEO_ZNULL},
                                {window.xmax, window.ymin, VXGEO_ZNULL},
                                {window.xmin, window.ymin, VXGEO_ZNULL}};
    return append_ring(corners, copy);
}

// ---- Cutting a ring that crosses into the window
//
// Such a ring is kept within a frame round the window and every segment of the ring that meets the window, so that
// those segments stay whole: only segments that the window never sees are cut where they cross the frame. The pieces
// inside are joined along the frame as a clockwise ring runs, each exit to the next entry met going clockwise round the
// frame, which leaves the polygon's part within the frame:
//
//     +---------o========o-----+      o  where the ring crosses the frame
//     |  frame  |  ring  |     |      the pieces between an entry and an exit are joined along the frame
//     |  +---+  |        |     |
//     |  | w |  |        |     |
//     +--+---+--o        o-----+

// A place on the frame: where, and how far round it clockwise from its lower left corner.
struct frame_point {
    st_coord at;
    double position;
};

// A stretch of the ring inside the frame, from where it enters to where it leaves.
struct inside_piece {
    uint32_t first, count;  // of its points in the list of all pieces' points
    double entry, exit;
};

class ring_cutter {
public:
    explicit ring_cutter(const box2d& frame)
        : frame_(frame), height_(frame.ymax - frame.ymin), width_(frame.xmax - frame.xmin) {}

    // The ring, clockwise and closed, within the frame: one or more clockwise rings, each closed, one after another in
    // `rings` with their lengths in `lengths`. False when the ring has a vertex on the frame's lines, or two places
    // on the frame at one position, or no vertex outside; the ring is then best kept whole.
    [[nodiscard]] bool cut(std::span<const st_coord> ring, scratch_list<st_coord>& rings,
                           scratch_list<uint32_t>& lengths) {
        if (!find_pieces(ring)) return false;
        scratch_list<uint32_t> order;  // of the pieces, by where they enter
        for (uint32_t row = 0; row < pieces_.size(); ++row) {
            if (!order.append(row)) return false;
        }
        sort_stably(order, [&](uint32_t a, uint32_t b) { return pieces_[a].entry < pieces_[b].entry; });
        for (size_t k = 1; k < order.size(); ++k) {
            if (!(pieces_[order[k - 1]].entry < pieces_[order[k]].entry)) return false;
        }
        scratch_list<bool> used;
        if (!used.resize(pieces_.size(), false)) return false;
        for (uint32_t start = 0; start < pieces_.size(); ++start) {
            if (used[start]) continue;
            const size_t before = rings.size();
            for (uint32_t piece = start; !used[piece];) {
                used[piece] = true;
                const inside_piece& here = pieces_[piece];
                if (!rings.append_all(points_.span().subspan(here.first, here.count))) return false;
                const uint32_t next = next_entry_after(here.exit, order);
                if (!append_corners_between(here.exit, pieces_[next].entry, rings)) return false;
                piece = next;
            }
            if (!rings.append(rings[before]) || !lengths.append(static_cast<uint32_t>(rings.size() - before))) {
                return false;
            }
        }
        return true;
    }

private:
    bool inside(const st_coord& p) const {
        return frame_.xmin < p.x && p.x < frame_.xmax && frame_.ymin < p.y && p.y < frame_.ymax;
    }
    bool on_lines(const st_coord& p) const {
        return p.x == frame_.xmin || p.x == frame_.xmax || p.y == frame_.ymin || p.y == frame_.ymax;
    }

    // Left side up, top rightwards, right side down, bottom leftwards.
    double position_of(int side, const st_coord& p) const {
        switch (side) {
            case 0: return p.y - frame_.ymin;
            case 1: return height_ + (p.x - frame_.xmin);
            case 2: return height_ + width_ + (frame_.ymax - p.y);
            default: return 2 * height_ + width_ + (frame_.xmax - p.x);
        }
    }
    double perimeter() const { return 2 * (height_ + width_); }

    // The point of segment a-b at parameter t, put exactly on the side.
    frame_point on_side(const st_coord& a, const st_coord& b, double t, int side) const {
        st_coord p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), VXGEO_ZNULL};
        p.x = side == 0 ? frame_.xmin : side == 2 ? frame_.xmax : std::clamp(p.x, frame_.xmin, frame_.xmax);
        p.y = side == 3 ? frame_.ymin : side == 1 ? frame_.ymax : std::clamp(p.y, frame_.ymin, frame_.ymax);
        return {p, position_of(side, p)};
    }

    // Where the segment enters and leaves the frame, if it does: Liang and Barsky's clipping.
    struct passage {
        std::optional<frame_point> entry, exit;
    };
    passage crossings(const st_coord& a, const st_coord& b) const {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double p[] = {-dx, dy, dx, -dy};  // left, top, right, bottom
        const double q[] = {a.x - frame_.xmin, frame_.ymax - a.y, frame_.xmax - a.x, a.y - frame_.ymin};
        double t0 = 0, t1 = 1;
        int entry_side = -1, exit_side = -1;
        for (int side = 0; side < 4; ++side) {
            if (p[side] == 0) {
                if (q[side] < 0) return {};
                continue;
            }
            const double t = q[side] / p[side];
            if (p[side] < 0 && t > t0) {
                t0 = t;
                entry_side = side;
            } else if (p[side] > 0 && t < t1) {
                t1 = t;
                exit_side = side;
            }
        }
        if (!(t0 < t1)) return {};
        passage found;
        if (entry_side >= 0) found.entry = on_side(a, b, t0, entry_side);
        if (exit_side >= 0) found.exit = on_side(a, b, t1, exit_side);
        return found;
    }

    bool find_pieces(std::span<const st_coord> ring) {
        const size_t n = ring.size() - 1;  // the last vertex repeats the first
        size_t start = 0;
        while (start < n && inside(ring[start])) ++start;
        if (start == n || std::ranges::any_of(ring, [&](const st_coord& p) { return on_lines(p); })) return false;
        bool within = false;
        for (size_t k = 0; k < n; ++k) {
            const st_coord &a = ring[(start + k) % n], &b = ring[(start + k + 1) % n];
            const passage crossed = crossings(a, b);
            if (crossed.entry) {
                if (!pieces_.append({static_cast<uint32_t>(points_.size()), 0, crossed.entry->position, 0}) ||
                    !points_.append(crossed.entry->at)) {
                    return false;
                }
                within = true;
            }
            if (within && inside(b) && !points_.append(b)) return false;
            if (crossed.exit && within) {
                if (!points_.append(crossed.exit->at)) return false;
                inside_piece& piece = pieces_.back();
                piece.exit = crossed.exit->position;
                piece.count = static_cast<uint32_t>(points_.size()) - piece.first;
                within = false;
            }
        }
        return !within && !pieces_.empty();
    }

    uint32_t next_entry_after(double position, std::span<const uint32_t> order) const {
        for (const uint32_t piece : order) {
            if (pieces_[piece].entry > position) return piece;
        }
        return order.front();
    }

    bool append_corners_between(double from, double to, scratch_list<st_coord>& points) const {
        const st_coord corners[] = {{frame_.xmin, frame_.ymin, VXGEO_ZNULL},
                                    {frame_.xmin, frame_.ymax, VXGEO_ZNULL},
                                    {frame_.xmax, frame_.ymax, VXGEO_ZNULL},
                                    {frame_.xmax, frame_.ymin, VXGEO_ZNULL}};
        const double positions[] = {0, height_, height_ + width_, 2 * height_ + width_};
        const double end = to > from ? to : to + perimeter();
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 4; ++k) {
                const double at = positions[k] + round * perimeter();
                if (at > from && at < end && !points.append(corners[k])) return false;
            }
        }
        return true;
    }

    box2d frame_;
    double height_, width_;
    scratch_list<inside_piece> pieces_;
    scratch_list<st_coord> points_;
};
}  // namespace

result_windows::result_windows(std::span<gx_te_pack> packs, const gx_te_rules& rules) : packs_(packs), rules_(rules) {
    const bool frees_inputs = std::ranges::any_of(packs, [](const gx_te_pack& pack) { return pack.free_after == 1; });
    applies_ = rules.primary == GX_TE_INTERSECT && packs.size() >= 2 && !frees_inputs &&
               boxes_.resize(packs.size(), {NAN, NAN, NAN, NAN});
}

const box2d& result_windows::box_of_pack(size_t row, bool prepared) {
    box2d& box = boxes_[row];
    if (!std::isnan(box.xmin)) return box;
    const spatialobject* geometry = geometry_of(packs_[row]);
    if (!geometry) {
        box = empty_box;
    } else if (prepared && !is_unset(geometry->llb) && is_made_of_polylines(*geometry)) {
        box = box_of(envelope_of(*geometry));
    } else {
        box = vertex_box(*geometry);
    }
    return box;
}

std::optional<result_window> result_windows::window_from(size_t row, bool from_envelopes) {
    box2d common{-infinity, -infinity, infinity, infinity};
    for (size_t other = 0; other < packs_.size(); ++other) {
        if (other == row) continue;
        const spatialobject* geometry = geometry_of(packs_[other]);
        if (from_envelopes && (!geometry || is_unset(geometry->llb))) return std::nullopt;
        // Inputs are encoded in order, and encoding has just prepared those before this one.
        const box2d& box = from_envelopes ? box_of(envelope_of(*geometry)) : box_of_pack(other, other < row);
        if (is_empty(box)) return std::nullopt;
        common = common_part(common, box);
    }
    if (is_empty(common)) return std::nullopt;
    const double margin = margin_of(common, packs_, rules_);
    return result_window{widened(common, margin), margin, packs_.size() == 2};
}

namespace {

// A light look at whether a polygon would give way, which leaves out the costlier tests.
bool may_give_way_to(const spatialobject& geometry, const result_window& window) {
    return std::ranges::any_of(primitives_of(geometry), [&](st_geometric_primitive& primitive) {
        // A ring that misses the window has a frame too: the window itself.
        return is_large(primitive, window.box) &&
               frame_round(ring_of(primitive.body.polygon.exterior), window).has_value();
    });
}

}  // namespace

const result_window* result_windows::window_of(size_t row) {
    if (!applies_) return nullptr;
    // The envelopes, which may be stale, are only a guess: one that finds nothing to give way spares reading the
    // vertices of the others.
    const spatialobject* geometry = geometry_of(packs_[row]);
    const std::optional<result_window> guess = window_from(row, true);
    if (guess && geometry && !may_give_way_to(*geometry, *guess)) return nullptr;
    const std::optional<result_window> window = window_from(row, false);
    if (!window) return nullptr;
    last_ = *window;
    return &last_;
}

bool may_give_way(const spatialobject& geometry) {
    return std::ranges::any_of(primitives_of(geometry), [](const st_geometric_primitive& primitive) {
        const st_path& exterior = primitive.body.polygon.exterior;
        return primitive.type == VXGEO_POLYGON && is_one_polyline(exterior) &&
               count_of(curves_of(exterior).front().coords) >= least_vertices_to_give_up;
    });
}

namespace {

enum class outcome { kept, replaced, no_memory };

// Whether the polygon's holes all lie outside the frame, and so little of its exterior within that cutting the
// exterior, which asks first whether it crosses itself, costs less than encoding it whole.
bool is_worth_cutting(st_polygon& polygon, const box2d& frame) {
    const std::span<const st_coord> exterior = ring_of(polygon.exterior);
    size_t within = 0;
    for (const st_coord& p : exterior) {
        within += boxes_meet(box_of(p), frame);
        if (within * share_worth_cutting >= exterior.size()) return false;
    }
    return std::ranges::all_of(holes_of(polygon), [&](st_path& hole) {
        return segments_miss(ring_of(hole), frame) && !hole_holds(hole, frame);
    });
}

// What becomes of a primitive, if nothing is in doubt once it is cut: a polygon of many vertices gives way to the
// window where little of it is near.
struct giving_way {
    enum { stays, goes, becomes_rectangle, is_cut } kind = stays;
    box2d frame{};  // what it is cut to
};

giving_way giving_way_of(st_geometric_primitive& primitive, const result_window& window) {
    if (!is_large(primitive, window.box)) return {};
    st_polygon& polygon = primitive.body.polygon;
    if (misses(polygon, window.box)) {
        if (holds(polygon, window.box)) return {giving_way::becomes_rectangle};
        return {window.may_vanish ? giving_way::goes : giving_way::stays};
    }
    const std::optional<box2d> frame = frame_round(ring_of(polygon.exterior), window);
    if (!frame || !is_worth_cutting(polygon, *frame)) return {};
    return {giving_way::is_cut, *frame};
}

// The polygon within the frame, which is worth cutting it to: its exterior cut, and its holes gone. Kept whole when it
// crosses itself, or the cut is in doubt.
outcome cut_into(st_polygon& polygon, const box2d& frame, spatialobject& copy) {
    if (!is_simple(ring_of(polygon.exterior))) return outcome::kept;

    scratch_list<st_coord> ring, rings;
    scratch_list<uint32_t> lengths;
    if (!ring.append_all(ring_of(polygon.exterior))) return outcome::no_memory;
    turn_clockwise(ring.span());
    if (!ring_cutter(frame).cut(ring.span(), rings, lengths)) return outcome::kept;
    const auto each_ring = [&](auto visit) {
        size_t first = 0;
        return std::ranges::all_of(lengths, [&](uint32_t length) {
            const std::span<const st_coord> part = rings.span().subspan(first, length);
            first += length;
            return visit(part);
        });
    };
    const bool sound =
        each_ring([](std::span<const st_coord> part) { return part.size() >= min_ring_points && is_simple(part); });
    if (!sound) return outcome::kept;
    return each_ring([&](std::span<const st_coord> part) { return append_ring(part, copy); }) ? outcome::replaced
                                                                                              : outcome::no_memory;
}

outcome give_up(st_geometric_primitive& primitive, const giving_way& way, const result_window& window,
                spatialobject& copy) {
    switch (way.kind) {
        case giving_way::goes: return outcome::replaced;
        case giving_way::becomes_rectangle:
            return append_rectangle(window.box, copy) ? outcome::replaced : outcome::no_memory;
        case giving_way::is_cut: return cut_into(primitive.body.polygon, way.frame, copy);
        default: return outcome::kept;
    }
}

}  // namespace

bool copy_within_window(const spatialobject& geometry, const result_window& window, owned_geometry& copy,
                        bool& changed) {
    scratch_list<giving_way> ways;
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (!ways.append(giving_way_of(primitive, window))) return encode_report.engine_memory();
    }
    changed = std::ranges::any_of(ways, [](const giving_way& way) { return way.kind != giving_way::stays; });
    if (!changed) return true;
    copy = geometry_like(geometry);
    size_t row = 0;
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        const outcome done = give_up(primitive, ways[row++], window, *copy);
        if (done == outcome::no_memory) return encode_report.engine_memory();
        if (done == outcome::kept && !append_prepared_copy(primitive, *copy)) return encode_report.engine_memory();
    }
    return try_prepare_geometry(*copy, centroid_choice::keep, {}, stroke_choice::keep) || encode_report.engine_memory();
}
