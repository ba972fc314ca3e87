// Setting up and solving the equations of a tension spline, and points along it.
//
// The row of vertex i says that the direction is continuous there:
//
//     off[i-1] M[i-1] + (diag[i-1] + diag[i]) M[i] + off[i] M[i+1] = u[i] - u[i-1]
//
// with u the chords' unit directions. At an open end the missing chord's direction is the end tangent.
#include "cogo/spline.hpp"

#include <cmath>

#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"

namespace {

// Limits on tension times chord. Above the first, exp and sinh overflow; below the second, the closed formulas
// cancel to noise.
constexpr double max_plain_exponent = 700;
constexpr double min_plain_exponent = 1e-4;

// What one chord contributes to the rows of its two vertices.
struct chord_weights {
    double diag, off;
};

chord_weights weights_of(double chord, double tension) {
    const double d = tension * chord;
    if (d > max_plain_exponent) return {(d - 1) / chord, 1 / chord};
    if (d < min_plain_exponent) return {square(d) / (3 * chord), square(d) / (6 * chord)};
    const double e = std::exp(d);
    const double sh = (e - 1 / e) * 0.5, ch = (e + 1 / e) * 0.5;
    return {(d * ch - sh) / (chord * sh), (sh - d) / (chord * sh)};
}

// Terms and right-hand sides are vectors that the interface keeps in points, whose z is not used.
vector_2d vector_in(const st_coord& slot) { return {slot.x, slot.y}; }

void put(st_coord& slot, vector_2d v) {
    slot.x = v.x;
    slot.y = v.y;
}

vector_2d chord_direction(const st_coord& from, const st_coord& to) { return (to - from) / distance_2d(from, to); }

// The direction at `end` of the parabola through three vertices, pointing towards them.
vector_2d parabola_direction(const st_coord& end, const st_coord& next, const st_coord& third) {
    const double near_chord = distance_2d(end, next), both = near_chord + distance_2d(next, third);
    return (both + near_chord) / both * chord_direction(end, next) - near_chord / both * chord_direction(next, third);
}

// Fills in the chords and the right-hand sides; a closed curve's last vertex has no row.
void set_up_equations(gx_te_cogo_curve& curve, st_coord* sides, double* chords) {
    const std::span<const st_coord> p = counted_span(curve.points, curve.count);
    const size_t last = p.size() - 1;
    const bool closed = curve.tangent_mode == GX_TE_COGO_TAN_CLOSED;
    estimate_end_tangents(curve);
    vector_2d arriving = closed ? chord_direction(p[last - 1], p[last]) : unit_vector_at(curve.start_tangent);
    for (size_t i = 0; i < last; ++i) {
        chords[i] = distance_2d(p[i], p[i + 1]);
        const vector_2d leaving = (p[i + 1] - p[i]) / chords[i];
        put(sides[i], leaving - arriving);
        arriving = leaving;
    }
    if (!closed) put(sides[last], unit_vector_at(curve.end_tangent) - arriving);
}

bool gx_cogo_curve_coef(gx_te_cogo_curve& curve, tension_spline& spline) {
    spline.vertices = counted_span(curve.points, curve.count);
    if (!spline.terms.resize(spline.vertices.size()) || !spline.chords.resize(spline.vertices.size() - 1)) return false;
    set_up_equations(curve, spline.terms.data(), spline.chords.data());
    spline.length = length_of_points(spline.vertices);
    spline.tension = spline.piece_count() / spline.length;
    return true;
}

// Elimination down the rows and substitution back up.
bool gx_cogo_curve_open(std::span<st_coord> terms, std::span<const double> chords, double tension) {
    scratch_list<double> next_share;  // of M[i+1] in M[i]
    if (!next_share.resize_uninitialised(terms.size())) return false;
    chord_weights before = {0, 0};
    vector_2d previous = {0, 0};
    for (size_t i = 0; i < terms.size(); ++i) {
        const chord_weights after = i < chords.size() ? weights_of(chords[i], tension) : chord_weights{0, 0};
        const double pivot = before.diag + after.diag - (i > 0 ? before.off * next_share[i - 1] : 0);
        previous = (vector_in(terms[i]) - before.off * previous) / pivot;
        put(terms[i], previous);
        next_share[i] = after.off / pivot;
        before = after;
    }
    for (size_t i = chords.size(); i-- > 0;) {
        put(terms[i], vector_in(terms[i]) - next_share[i] * vector_in(terms[i + 1]));
    }
    return true;
}

// The same with the last distinct vertex's term carried along as an unknown, which its own row then settles.
bool gx_cogo_curve_closed(std::span<st_coord> terms, std::span<const double> chords, double tension) {
    struct shares {
        double next, last;  // of M[i+1] and of the last term in M[i]
    };
    const size_t last = chords.size() - 1;
    scratch_list<shares> share;
    if (!share.resize_uninitialised(last)) return false;

    const chord_weights closing = weights_of(chords[last], tension);
    chord_weights before = closing;
    shares previous_share = {0, 1};
    vector_2d previous = {0, 0};
    for (size_t i = 0; i < last; ++i) {
        const chord_weights after = weights_of(chords[i], tension);
        const double pivot = before.diag + after.diag - before.off * previous_share.next;
        previous = (vector_in(terms[i]) - before.off * previous) / pivot;
        put(terms[i], previous);
        share[i] = previous_share = {after.off / pivot, -before.off * previous_share.last / pivot};
        before = after;
    }
    share[last - 1].last -= share[last - 1].next;
    for (size_t i = last - 1; i-- > 0;) {
        put(terms[i], vector_in(terms[i]) - share[i].next * vector_in(terms[i + 1]));
        share[i].last -= share[i].next * share[i + 1].last;
    }

    const vector_2d last_term =
        (vector_in(terms[last]) - closing.off * vector_in(terms[0]) - before.off * vector_in(terms[last - 1])) /
        (before.off * share[last - 1].last + closing.off * share[0].last + before.diag + closing.diag);
    for (size_t i = 0; i < last; ++i) put(terms[i], vector_in(terms[i]) + share[i].last * last_term);
    put(terms[last], last_term);
    put(terms[last + 1], vector_in(terms[0]));
    return true;
}

int status_of_solving(bool enough_memory) { return enough_memory ? GX_TE_COGO_OK : GX_TE_COGO_NO_MEMORY; }

// How many multiples of the step lie strictly inside a chord; none when its length has overflowed.
uint32_t steps_inside(double chord, double step) {
    const uint32_t count = std::isfinite(chord) ? saturated<uint32_t>(chord / step) : 0;
    return count > 0 && count * step >= chord ? count - 1 : count;
}

}  // namespace

spline_piece::spline_piece(const tension_spline& spline, size_t index)
    : start(spline.vertices[index]),
      end(spline.vertices[index + 1]),
      chord(spline.chords[index]),
      start_term_(vector_in(spline.terms[index])),
      end_term_(vector_in(spline.terms[index + 1])),
      tension_(spline.tension),
      sinh_of_chord_(std::sinh(std::min(tension_ * chord, max_plain_exponent))) {}

double spline_piece::bulge_weight(double distance) const {
    const double ratio = tension_ * chord > max_plain_exponent
                             ? -std::exp(tension_ * (distance - chord)) * std::expm1(-2 * tension_ * distance)
                             : std::sinh(tension_ * distance) / sinh_of_chord_;
    return ratio - distance / chord;
}

st_coord spline_piece::at(double distance) const {
    const vector_2d bulge = bulge_weight(chord - distance) * start_term_ + bulge_weight(distance) * end_term_;
    return start + (distance / chord * (end - start) + bulge);
}

void estimate_end_tangents(gx_te_cogo_curve& curve) {
    if (curve.tangent_mode == GX_TE_COGO_TAN_CLOSED) return;
    const st_coord *first = curve.points, *last = first + curve.count - 1;
    if (!gives_start_tangent(curve.tangent_mode)) {
        curve.start_tangent = heading_of(parabola_direction(first[0], first[1], first[2]));
    }
    if (!gives_end_tangent(curve.tangent_mode)) {
        curve.end_tangent = heading_of(vector_2d{0, 0} - parabola_direction(last[0], last[-1], last[-2]));
    }
}

bool solve_spline(gx_te_cogo_curve& curve, tension_spline& spline) {
    const auto solve = curve.tangent_mode == GX_TE_COGO_TAN_CLOSED ? gx_cogo_curve_closed : gx_cogo_curve_open;
    return gx_cogo_curve_coef(curve, spline) && solve(spline.terms.span(), spline.chords.span(), spline.tension);
}

bool gx_te_cogo_curve_emit(const tension_spline& spline, size_t piece, double step, owned_list<st_coord>& out) {
    const spline_piece part(spline, piece);
    const uint32_t count = steps_inside(part.chord, step);
    if (!out.reserve(uint64_t{out.size()} + count + 1)) return false;
    for (uint32_t k = 1; k <= count; ++k) {
        st_coord p = part.at(k * step);
        p.z = z_at_fraction(part.start, part.end, k * step / part.chord);
        if (!out.append(p)) return false;
    }
    return out.append(part.end);
}

bool gx_cogo_curve_emit(const tension_spline& spline, double step, owned_list<st_coord>& out) {
    const uint64_t at_most = uint64_t{saturated<uint32_t>(spline.length / step)} + spline.vertices.size();
    if (!out.reserve(out.size() + at_most) || !out.append(spline.vertices.front())) return false;
    for (size_t piece = 0; piece < spline.piece_count(); ++piece) {
        if (!gx_te_cogo_curve_emit(spline, piece, step, out)) return false;
    }
    return true;
}

void gx_te_cogo_curve_coef(gx_te_cogo_curve* curve, st_coord* sides, double* chords, st_coord* directions) {
    if (!engine_kit_report.given(
            {{"curve", curve}, {"sides", sides}, {"chords", chords}, {"directions", directions}})) {
        return;
    }
    if (curve->count < min_spline_vertices) return;
    set_up_equations(*curve, sides, chords);
    for (int32_t i = 0; i + 1 < curve->count; ++i) {
        put(directions[i], chord_direction(curve->points[i], curve->points[i + 1]));
    }
}

int gx_te_cogo_curve_open(st_coord* terms, const double* chords, double sigma, int32_t n) {
    if (!engine_kit_report.given({{"terms", terms}, {"chords", chords}})) return GX_TE_COGO_BAD_ARG;
    if (n < 2) return GX_TE_COGO_BAD_ARG;
    return status_of_solving(gx_cogo_curve_open(counted_span(terms, n), counted_span(chords, n - 1), sigma));
}

int gx_te_cogo_curve_closed(st_coord* terms, const double* chords, double sigma, int32_t m) {
    if (!engine_kit_report.given({{"terms", terms}, {"chords", chords}})) return GX_TE_COGO_BAD_ARG;
    if (m < 2) return GX_TE_COGO_BAD_ARG;
    return status_of_solving(gx_cogo_curve_closed(counted_span(terms, m + 1), counted_span(chords, m), sigma));
}
