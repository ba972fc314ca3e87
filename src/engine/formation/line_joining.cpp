// Joining is planned on the polylines' ends alone, which a box index pairs up; coordinates are copied once, at the end.
//
// Primitive k has the ends 2k (start) and 2k + 1. A strand is a row of polylines tied end to end, and will take the
// place of one primitive. Turning it round only exchanges its head and tail.
//
//     head                                   tail
//      0 -------> 1 ~ 6 -------> 7 ~ 5 <------- 4          ~ is a tie
#include "engine/formation/line_joining.hpp"

#include <optional>

#include "cogo/box_index.hpp"
#include "cogo/tolerance.hpp"
#include "engine/formation/chain_curves.hpp"

namespace {

constexpr uint32_t none = UINT32_MAX;

constexpr uint32_t far_end(uint32_t end) { return end ^ 1; }
constexpr bool is_start(uint32_t end) { return end % 2 == 0; }

struct strand {
    uint32_t head = none, tail = none;
};

struct line_end {
    uint32_t place = none;    // of the strand that this end is the head or tail of
    uint32_t tied_to = none;  // otherwise
};

// How a strand fits another. Of two fits the lesser is taken.
struct fit {
    uint32_t other;  // the other strand's place
    bool turned;     // the strand must be turned round first
    bool leads;      // it then goes before the other, not after it

    auto operator<=>(const fit&) const = default;
};

class line_joiner {
public:
    line_joiner(spatialobject& geometry, bool keep_direction)
        : geometry_(geometry), primitives_(primitives_of(geometry)), keep_direction_(keep_direction) {}

    uint32_t places() const { return strands_.size(); }

    [[nodiscard]] bool prepare() {
        if (!strands_.resize(primitives_.size()) || !ends_.resize(uint64_t{2} * primitives_.size())) return false;
        for (uint32_t place = 0; place < places(); ++place) {
            const st_geometric_primitive& primitive = primitives_[place];
            if (primitive.type == VXGEO_CURVE && is_joinable(primitive.body.curve)) {
                put({2 * place, 2 * place + 1}, place);
            }
        }
        return index_.build(ends_.size(), box_layout::scattered,
                            [&](uint32_t end) { return ends_[end].place == none ? empty_box : box_of(point_at(end)); });
    }

    // The best fit of the strand at `place` with one at the places from `first` up to, but without, `last`.
    std::optional<fit> find_fit(uint32_t place, uint32_t first, uint32_t last) const {
        std::optional<fit> best;
        const strand& own = strands_[place];
        if (own.head == none) return best;
        for (const uint32_t end : {own.head, own.tail}) {
            index_.for_each_meeting(widened(box_of(point_at(end)), 3 * engine_tolerance), [&](uint32_t met) {
                const uint32_t other = ends_[met].place;
                if (other < first || other >= last) return true;
                const bool leads = met == strands_[other].head;
                const fit found{other, leads == (end == own.head), leads};
                if (!(found.turned && keep_direction_) && (!best || found < *best) &&
                    same_fuzzy_point(point_at(end), point_at(met), engine_tolerance)) {
                    best = found;
                }
                return true;
            });
        }
        return best;
    }

    // Makes one strand of the two, at the place `kept`, which is either's.
    void tie(uint32_t place, const fit& how, uint32_t kept) {
        strand own = std::exchange(strands_[place], {});
        const strand other = std::exchange(strands_[how.other], {});
        if (how.turned) std::swap(own.head, own.tail);
        const strand front = how.leads ? own : other;
        const strand back = how.leads ? other : own;
        ends_[front.tail] = {none, back.head};
        ends_[back.head] = {none, front.tail};
        put({front.head, back.tail}, kept);
        has_ties_ = true;
    }

    // Replaces the polylines of each strand by one.
    [[nodiscard]] bool concatenate() {
        if (!has_ties_) return true;
        for (uint32_t place = 0; place < places(); ++place) {
            const strand& row = strands_[place];
            if (row.head == none || row.tail == far_end(row.head)) continue;
            owned_curve whole = take_curve(row.head);
            for (uint32_t end = ends_[far_end(row.head)].tied_to; end != none; end = ends_[far_end(end)].tied_to) {
                bool joined = false;
                if (!gx_te_output_merge_curves(*whole, *take_curve(end), joined)) return false;
            }
            primitives_[place].body.curve = whole.release();
        }
        remove_where<st_geometric_primitive>(geometry_.primitives, [](const st_geometric_primitive& primitive) {
            return primitive.type == VXGEO_CURVE && !primitive.body.curve.coords;
        });
        return true;
    }

private:
    void put(strand row, uint32_t place) {
        strands_[place] = row;
        ends_[row.head].place = ends_[row.tail].place = place;
    }

    st_curve& curve_at(uint32_t end) const { return primitives_[end / 2].body.curve; }

    const st_coord& point_at(uint32_t end) const {
        const std::span<const st_coord> points = coords_of(curve_at(end));
        return is_start(end) ? points.front() : points.back();
    }

    // Takes a polyline out of the geometry, running from the given end.
    owned_curve take_curve(uint32_t from) {
        owned_curve curve(std::exchange(curve_at(from), blank_curve));
        if (!is_start(from)) std::ranges::reverse(coords_of(*curve));
        return curve;
    }

    spatialobject& geometry_;
    const std::span<st_geometric_primitive> primitives_;
    const bool keep_direction_;
    scratch_list<strand> strands_;
    scratch_list<line_end> ends_;
    box_index index_;
    bool has_ties_ = false;
};

}  // namespace

int gx_te_linear_curves_join(nlst* curves) {
    std::ranges::reverse(elements<st_curve>(curves));
    st_curve* growing = nullptr;
    for (st_curve& curve : elements<st_curve>(curves)) {
        bool joined = false;
        if (growing && !gx_te_output_merge_curves(*growing, curve, joined)) return 0;
        if (joined) {
            vxgeo_free_curve(curve);
        } else {
            growing = &curve;
        }
    }
    remove_where<st_curve>(curves, [](const st_curve& curve) { return !curve.coords; });
    return 1;
}

int gx_te_linear_path_connect(nlst* curves, spatialobject& geometry, bool keep_direction) {
    const uint32_t first_new = count_of(geometry.primitives);
    if (!move_curves_into(geometry, curves)) return 0;
    if (count_of(geometry.primitives) < 2) return 1;
    line_joiner joiner(geometry, keep_direction);
    if (!joiner.prepare()) return 0;
    for (uint32_t place = first_new; place < joiner.places(); ++place) {
        if (const auto found = joiner.find_fit(place, 0, place)) joiner.tie(place, *found, found->other);
    }
    return joiner.concatenate();
}

int gx_te_linear_path_reconnect(spatialobject& geometry, bool keep_direction) {
    if (count_of(geometry.primitives) < 2) return 1;
    line_joiner joiner(geometry, keep_direction);
    if (!joiner.prepare()) return 0;
    for (uint32_t place = 0; place < joiner.places(); ++place) {
        while (const auto found = joiner.find_fit(place, place + 1, joiner.places())) {
            joiner.tie(place, *found, found->leads ? place : found->other);
        }
    }
    return joiner.concatenate();
}
