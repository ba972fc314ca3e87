/*
 * Checks tension splines through C-style curve records: solving them, sampling them, taking
 * tangents, projecting points and finding crossings. Expected values come from symmetry, from
 * short hand calculations, or from polyline searches over the same chords that the curve is walked
 * along. test_curve owns the vertices that a record points to, and cut and dense_curve wrap the
 * calls used most. The last tests repeat the calls with failing allocations and with extreme
 * coordinates.
 */
#include <cstring>
#include <memory>
#include <random>

#include "cogo/curve_crossing.hpp"
#include "cogo/curve_projection.hpp"
#include "cogo/curve_refine.hpp"
#include "cogo/curve_tangent.hpp"
#include "cogo/polyline_crossing.hpp"
#include "points.hpp"
#include "support/allocation.hpp"

namespace {

// A curve record that owns its vertices. Its inherited field `points` hides the type of that name,
// which is why the type is written ::points in here.
struct test_curve : gx_te_cogo_curve {
    // The base is set up before the member, so the count is read from `given` before its contents
    // are moved out. The pointer can be set only in the body, once vertices holds the data.
    explicit test_curve(::points given, int mode = GX_TE_COGO_TAN_NONE, double start = 0, double end = 0)
        : gx_te_cogo_curve{nullptr, static_cast<int32_t>(given.size()), start, end, mode}, vertices(std::move(given)) {
        points = vertices.data();
    }
    // A copy would keep pointing into the vertices of the curve it was copied from.
    test_curve(const test_curve&) = delete;

    ::points vertices;
};

// Symmetric about x = 1, so the curve passes its middle vertex level.
const points arch = line_of({0, 0, 1, 1, 2, 0});
const points closed_square = line_of({0, 0, 1, 0, 1, 1, 0, 1, 0, 0});

// The temporary list from as_list lives until the end of the whole return expression, so it
// outlasts the call that reads it.
points dense_curve(const points& vertices, uint32_t k, st_curve_tangents tangents = {}) {
    return taken(gx_cogo_curve(as_list(vertices).get(), &tangents, k));
}

// Frees the hits of the previous call first, so that one record can serve many cuts. The result is
// the status; the number of hits is in hits.count.
int cut(const gx_te_cogo_curve& curve, st_coord from, st_coord to, hit_record& hits) {
    gx_te_cogo_intr_free(&hits);
    return gx_te_cogo_int_curve_vec(&curve, &from, &to, &hits, nullptr);
}

points random_points(std::mt19937& random, size_t count) {
    std::uniform_real_distribution<double> coordinate(0, 100);
    points line;
    while (line.size() < count) line.push_back({coordinate(random), coordinate(random), VXGEO_ZNULL});
    return line;
}

TEST(SplineSolvers, TermsSatisfyEveryRow) {
    constexpr double sigma = 0.7;
    // For small h this tends to sigma² * h / 3 and the term below to sigma² * h / 6, the
    // two-to-one ratio of a cubic spline.
    const auto diag = [](double h) { return sigma / std::tanh(sigma * h) - 1 / h; };
    const auto off = [](double h) { return 1 / h - sigma / std::sinh(sigma * h); };
    // The first and last vertex are equal, so the same list serves as an open and as a closed
    // curve.
    st_coord vertices[] = {{0, 0}, {1, 0}, {3, 2}, {0, 1}, {0, 0}};
    for (const bool closed : {false, true}) {
        gx_te_cogo_curve curve = {vertices, 5, 0, 0, closed ? GX_TE_COGO_TAN_CLOSED : GX_TE_COGO_TAN_NONE};
        std::array<st_coord, 5> sides = {}, directions = {};
        double h[4];
        gx_te_cogo_curve_coef(&curve, sides.data(), h, directions.data());
        // The solver overwrites its input, so it gets a copy and the right-hand sides stay for the
        // check below.
        auto m = sides;
        ASSERT_EQ(
            closed ? gx_te_cogo_curve_closed(m.data(), h, sigma, 4) : gx_te_cogo_curve_open(m.data(), h, sigma, 5),
            GX_TE_COGO_OK);
        // A closed curve has four rows, as its fifth vertex repeats the first; an open one has
        // five.
        for (size_t i = 0; i < (closed ? 4u : 5u); ++i) {
            // The chord that arrives at vertex i. For a closed curve, row 0 wraps round to chord
            // 3; for an open one, row 0 has no arriving chord and row 4 no leaving one.
            const size_t before = (i + 3) % 4;
            double row = 0;
            if (closed || i > 0) row += off(h[before]) * m[before].y + diag(h[before]) * m[i].y;
            if (i < 4) row += diag(h[i]) * m[i].y + off(h[i]) * m[i + 1].y;
            EXPECT_NEAR(row, sides[i].y, 1e-12) << closed << " " << i;
        }
    }
}

TEST(Spline, KeepsItsVerticesAndIsSymmetric) {
    const points dense = dense_curve({{0, 0, 0}, {0, 0, 0}, {1, 1, 6}, {2, 0, 0}}, 5);
    // The repeated first vertex adds no piece: two pieces of 5 + 1 steps and the starting point
    // make 2 * 6 + 1 = 13.
    ASSERT_EQ(dense.size(), 13u);
    EXPECT_TRUE(is_at(dense[3], 0.433555, 0.654900, 1e-6));
    // Halfway along the first piece, z is halfway from 0 to 6.
    EXPECT_NEAR(dense[3].z, 3, 1e-12);
    EXPECT_TRUE(is_at(dense[6], 1, 1, 0));
    // The mirror image about x = 1: point 12 - k has the same y as point k.
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(is_at(dense[12 - k], 2 - dense[k].x, dense[k].y, 1e-6));
}

TEST(Spline, HasNoCornerAtAnyVertex) {
    std::mt19937 random(3);
    for (size_t count = 3; count < 9; ++count) {
        for (const int mode : {GX_TE_COGO_TAN_BOTH, GX_TE_COGO_TAN_CLOSED}) {
            test_curve curve(random_points(random, count), mode, 1, 2);
            // Overwrites the vertex in place, so the curve's pointer stays valid.
            if (mode == GX_TE_COGO_TAN_CLOSED) curve.vertices.back() = curve.vertices.front();
            tension_spline spline;
            ASSERT_TRUE(solve_spline(curve, spline));
            const double nudge = 1e-5;
            // One-sided differences on either side of a vertex. Their error is about half of nudge
            // times the second derivative, hence the wider limit of 1e-4 below.
            const auto arriving = [&](size_t i) {
                const spline_piece piece(spline, i);
                return (piece.end - piece.at(piece.chord - nudge)) / nudge;
            };
            const auto leaving = [&](size_t i) {
                return (spline_piece(spline, i).at(nudge) - curve.vertices[i]) / nudge;
            };
            // Piece i - 1 ends where piece i starts, so their directions must agree there.
            for (size_t i = 1; i + 1 < count; ++i) EXPECT_LT(norm(arriving(i - 1) - leaving(i)), 1e-4);
            const bool closed = mode == GX_TE_COGO_TAN_CLOSED;
            // On a closed curve the last piece, count - 2, runs into piece 0; otherwise the ends
            // must follow the given headings of 1 and 2 radians.
            EXPECT_LT(norm(leaving(0) - (closed ? arriving(count - 2) : unit_vector_at(1))), 1e-4);
            EXPECT_LT(norm(arriving(count - 2) - (closed ? leaving(0) : unit_vector_at(2))), 1e-4);
        }
    }
}

TEST(Spline, StaysFiniteOnVeryUnevenChords) {
    // The neighbouring chords differ hugely: 1e-7 against about 1414 in short_first, and 0.001
    // against about 1414 in long_last.
    points long_last, short_first = line_of({0, 0, 1e-7, 0, 1000, 1000, 2000, 0});
    for (int k = 0; k < 800; ++k) long_last.push_back(xy(k * 0.001, 0));
    long_last.push_back(xy(1000, 1000));
    for (const points& vertices : {long_last, short_first}) {
        const points dense = dense_curve(vertices, 8);
        // An empty result would pass the loop below without checking anything.
        EXPECT_GT(dense.size(), vertices.size());
        for (const st_coord& p : dense) ASSERT_TRUE(is_at(p, 1000, 500, 1200));
    }
}

TEST(Spline, TwoPointsBendOnlyForATangent) {
    const points ends = line_of({0, 0, 2, 0});
    EXPECT_EQ(dense_curve(ends, 64).size(), 2u);
    EXPECT_EQ(dense_curve(line_of({1, 1, 1, 1}), 64).size(), 1u);
    const double r = std::sqrt(0.5);
    for (const int mode : {VXGEO_TANGENT_START, VXGEO_TANGENT_END, VXGEO_TANGENT_BOTH}) {
        // Each tangent is given as a point seen from its end of the curve: (r, r) from (0, 0)
        // heads at pi / 4, and (2 + r, -r) from (2, 0) at -pi / 4. With k = 1000 the first and
        // last steps are short enough to show these headings.
        const points dense = dense_curve(ends, 1000, {mode, xy(r, r), xy(2 + r, -r)});
        const double start = heading_of(dense[1] - dense[0]), end = heading_of(dense.back() - dense[dense.size() - 2]);
        EXPECT_TRUE(mode == VXGEO_TANGENT_END || std::fabs(start - pi / 4) < 0.01) << start;
        EXPECT_TRUE(mode == VXGEO_TANGENT_START || std::fabs(end + pi / 4) < 0.01) << end;
    }
}

// The vertex number counts repeated vertices as the caller listed them. At the end of the arch the
// expected slope of -2 is that of the parabola y = 1 - (x - 1)² through its three vertices.
TEST(SplineTangent, AtVerticesOfTheCallersCurve) {
    const struct {
        points vertices;
        int mode, vertex;
        double angle;
    } cases[] = {
        {arch, GX_TE_COGO_TAN_NONE, 1, 0},
        {arch, GX_TE_COGO_TAN_NONE, 2, -std::atan(2)},
        {line_of({0, 0, 0, 0, 1, 1, 1, 1, 2, 0}), GX_TE_COGO_TAN_NONE, 2, 0},
        {closed_square, GX_TE_COGO_TAN_NONE, 1, pi / 4},
        {line_of({0, 0, 0, 1}), GX_TE_COGO_TAN_NONE, 0, pi / 2},
        {line_of({0, 0, 0, 1}), GX_TE_COGO_TAN_END, 1, 0.25},
    };
    double angle = NAN;
    for (const auto& c : cases) {
        // All cases carry the end headings, but only the mode makes them count: the vertical chord
        // keeps pi / 2 without a mode and ends at 0.25 with GX_TE_COGO_TAN_END.
        test_curve curve(c.vertices, c.mode, 0.5, 0.25);
        ASSERT_EQ(gx_te_cogo_curve_tan(&curve, c.vertex, &angle, nullptr), GX_TE_COGO_OK);
        EXPECT_NEAR(angle, c.angle, 1e-9);
        EXPECT_EQ(gx_te_cogo_curve_tan(&curve, curve.count, &angle, nullptr), GX_TE_COGO_BAD_ARG);
    }
    // Two equal vertices leave no direction, which is reported as no result rather than as a bad
    // argument.
    test_curve dot(line_of({1, 1, 1, 1}));
    EXPECT_EQ(gx_te_cogo_curve_tan(&dot, 0, &angle, nullptr), GX_TE_COGO_NONE);
}

// Both curves pass (1, 1), which is 6 along a cut that starts at y = -5. Where that vertex is
// listed twice, as 2 and 3, the hit carries the later number, from which the next piece leaves.
TEST(SplineCrossing, AVertexIsHitOnceUnderTheCallersIndex) {
    const struct {
        test_curve curve;
        int index;
    } cases[] = {{test_curve(arch), 1}, {test_curve(line_of({0, 0, 0, 0, 1, 1, 1, 1, 2, 0})), 3}};
    hit_record hits;
    for (const auto& c : cases) {
        ASSERT_EQ(cut(c.curve, xy(1, -5), xy(1, 5), hits), GX_TE_COGO_FOUND);
        ASSERT_EQ(hits.count, 1);
        EXPECT_TRUE(has_positions(hits.items[0], c.index, 0, 0, 6));
        // A cut without length is refused.
        EXPECT_EQ(cut(c.curve, xy(1, 1), xy(1, 1), hits), GX_TE_COGO_BAD_ARG);
    }
}

TEST(SplineCrossing, AnExpandedCurveIsStillOnePiece) {
    // Two vertices with end headings make a real curve, yet hits must be numbered as on the single
    // piece from vertex 0.
    const test_curve bow(line_of({0, 0, 2, 0}), GX_TE_COGO_TAN_BOTH, pi / 4, -pi / 4);
    hit_record hits;
    for (const double x : {0.5, 1.0, 1.5}) {
        ASSERT_EQ(cut(bow, xy(x, -5), xy(x, 5), hits), GX_TE_COGO_FOUND);
        ASSERT_EQ(hits.count, 1);
        // The bow is longer than its chord, so the distance along it only roughly equals x, hence
        // the tolerance of 0.15.
        EXPECT_TRUE(has_positions(hits.items[0], 0, x, 0, 5 + hits.items[0].point.y, 0.15));
    }
    // The far end counts as vertex 1 at distance 0, not as the full length of piece 0.
    ASSERT_EQ(cut(bow, xy(2, -5), xy(2, 5), hits), GX_TE_COGO_FOUND);
    EXPECT_TRUE(has_positions(hits.items[0], 1, 0, 0, 5));
}

TEST(SplineCrossing, ShortPiecesBulgeAndHairpinsOvershoot) {
    hit_record hits;
    // No vertex lies above y = 1, yet the piece from (0, 1) to (1, 1) must reach the cut that
    // starts at 1.1.
    EXPECT_EQ(cut(test_curve(line_of({0, 0, 0, 1, 1, 1, 1, 0, 40, 0})), xy(0.5, 1.1), xy(0.5, 2), hits), 1);
    // The curve sets off at heading pi, away from its next vertex, and so passes left of x = 0,
    // where no vertex lies.
    const test_curve hairpin(line_of({0, 0, 1, 0, 2, 0}), GX_TE_COGO_TAN_BOTH, pi, 0);
    EXPECT_EQ(cut(hairpin, xy(-0.01, -1), xy(-0.01, 1), hits), 1);
}

// The chord meets the arch at (1, 1), 2 along the chord and at vertex 1 of the arch; swapping the
// operands must swap these positions.
TEST(SplineCrossing, AChordIsEitherOperand) {
    const test_curve chord(line_of({1, -1, 1, 2})), curve(arch);
    hit_record first, second, on_path, on_circle;
    ASSERT_EQ(gx_te_cogo_int_curve_curve(&chord, &curve, &first, nullptr), GX_TE_COGO_FOUND);
    EXPECT_TRUE(has_positions(first.items[0], 0, 2, 1, 0));
    ASSERT_EQ(gx_te_cogo_int_curve_curve(&curve, &chord, &second, nullptr), GX_TE_COGO_FOUND);
    EXPECT_TRUE(has_positions(second.items[0], 1, 0, 0, 2));
    const gx_te_cogo_polyline path = polyline_over(arch);
    ASSERT_EQ(gx_te_cogo_int_curve_path(&chord, &path, &on_path, nullptr), GX_TE_COGO_FOUND);
    EXPECT_TRUE(has_positions(on_path.items[0], 0, 2, 1, 0));
    // The lowest point of this circle is (1, 1), and the chord ends at its centre, so they meet
    // just once.
    const gx_te_cogo_circle circle = {1, 2, VXGEO_ZNULL, 1};
    ASSERT_EQ(gx_te_cogo_int_curve_cir(&chord, &circle, &on_circle, nullptr), GX_TE_COGO_FOUND);
    EXPECT_TRUE(has_positions(on_circle.items[0], 0, 2, 0, 0));
}

// The chords on which hits are found; against another spline, each piece's last two are one.
points chords_of(gx_te_cogo_curve curve, bool against_spline) {
    tension_spline spline;
    EXPECT_TRUE(solve_spline(curve, spline));
    points line;
    for (size_t i = 0; i < spline.piece_count(); ++i) {
        const piece_walk walk = walk_along({spline, i});
        // A piece's last point is the first of the next, so it is left out here and the final
        // vertex is added after the loop. Leaving out one point more joins the last two chords.
        line.insert(line.end(), walk.begin(), walk.end() - (against_spline ? 2 : 1));
    }
    line.push_back(spline.vertices.back());
    return line;
}

// Runs each curve search beside a polyline search over the chords of the same curve, so a hit
// wrongly ruled out shows as a lower count.
TEST(SplineCrossing, TheBoundsLoseNoHit) {
    std::mt19937 random(4);
    for (int round = 0; round < 100; ++round) {
        const test_curve a(random_points(random, 7)), b(random_points(random, 5));
        const points walk = chords_of(a, false), sample_a = chords_of(a, true), sample_b = chords_of(b, true);
        const auto walked = polyline_over(walk), line_a = polyline_over(sample_a), line_b = polyline_over(sample_b);
        const auto path = polyline_over(b.vertices);
        const gx_te_cogo_arc arc = {{b.vertices[0].x, b.vertices[0].y, VXGEO_ZNULL, 30}, 40, 300};
        hit_record found[4], expected[4];
        gx_te_cogo_int_curve_path(&a, &path, &found[0], nullptr);
        gx_te_cogo_int_poly_poly(&walked, &path, &expected[0], GX_TE_COGO_SHARED_ENDS_HIT, false, nullptr);
        gx_te_cogo_int_curve_arc(&a, &arc, &found[1], nullptr);
        gx_te_cogo_int_poly_arc(&walked, &arc, &expected[1], false, nullptr);
        gx_te_cogo_int_curve_curve(&a, &b, &found[2], nullptr);
        gx_te_cogo_int_poly_poly(&line_a, &line_b, &expected[2], GX_TE_COGO_SHARED_ENDS_HIT, false, nullptr);
        gx_te_cogo_curve_cross(&a, &found[3], nullptr);
        gx_te_cogo_poly_cross(&line_a, &expected[3], false, nullptr);
        for (int k = 0; k < 4; ++k) {
            // Only the counts are compared, because the curve numbers its hits by its own vertices
            // and the polyline by the many points of the walk.
            EXPECT_EQ(found[k].count, expected[k].count) << "round " << round << ", driver " << k;
        }
    }
}

// Stricter than comparing numbers: 0 and -0 differ, while a NaN matches an identical NaN.
bool same_bits(const gx_te_cogo_intr_item& a, const gx_te_cogo_intr_item& b) { return !std::memcmp(&a, &b, sizeof a); }

bool same_hits(const gx_te_cogo_intr& a, const gx_te_cogo_intr& b) {
    // The counts are compared first, since std::equal reads a.count items from b as well.
    return a.count == b.count && std::equal(a.items, a.items + a.count, b.items, same_bits);
}

// Curves prepared once must cross each other as they would afresh, also a chord and a curve with a repeated vertex.
TEST(SplineCrossing, PreparedCurvesCrossAsFreshOnes) {
    std::mt19937 random(5);
    // Held by pointer because a test_curve can be neither copied nor moved.
    std::vector<std::unique_ptr<test_curve>> curves;
    for (const size_t count : {2u, 3u, 5u, 7u, 9u}) {
        curves.push_back(std::make_unique<test_curve>(random_points(random, count)));
    }
    curves.push_back(std::make_unique<test_curve>(line_of({10, 10, 60, 80, 60, 80, 90, 0})));
    curves.push_back(std::make_unique<test_curve>(line_of({0, 50, 100, 50}), GX_TE_COGO_TAN_BOTH, 1, -1));
    // Each curve twice, so that it can also meet an exact copy of itself.
    std::vector<prepared_curve_crossing> prepared(curves.size()), copies(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        ASSERT_EQ(prepared[i].prepare(*curves[i], nullptr), GX_TE_COGO_OK);
        ASSERT_EQ(copies[i].prepare(*curves[i], nullptr), GX_TE_COGO_OK);
    }
    for (size_t i = 0; i < curves.size(); ++i) {
        // Runs through both orders of each pair, so a prepared curve is used many times and must
        // not be altered by an earlier crossing.
        for (size_t j = 0; j < curves.size(); ++j) {
            hit_record fresh, kept;
            const int status = gx_te_cogo_int_curve_curve(curves[i].get(), curves[j].get(), &fresh, nullptr);
            EXPECT_EQ(gx_te_cogo_int_prepared_curves(prepared[i], copies[j], &kept, nullptr), status);
            EXPECT_TRUE(same_hits(kept, fresh)) << i << " with " << j;
        }
    }
}

// A remembered foot must be the very one a fresh projection gives, for more points than are remembered at once and
// for points that differ only in z.
TEST(SplineProjection, RemembersFeetWithoutChangingThem) {
    std::mt19937 random(6);
    const test_curve curve(random_points(random, 6));
    prepared_curve_projection spline;
    ASSERT_EQ(spline.prepare(curve, nullptr), GX_TE_COGO_OK);
    const points asked = random_points(random, 12);
    for (int round = 0; round < 3; ++round) {
        // Round 0 asks for all 12 points, round 1 for every second without z, and round 2 for
        // every third with its z back. Point 6 thus comes up with z 6, then none, then 6 again.
        for (size_t k = 0; k < asked.size(); k += round + 1) {
            st_coord p = asked[k];
            p.z = round == 1 ? VXGEO_ZNULL : double(k);
            gx_te_cogo_intr_item fresh;
            ASSERT_EQ(gx_te_cogo_proj_pt_curve(&p, &curve, &fresh, nullptr), GX_TE_COGO_OK);
            EXPECT_TRUE(same_bits(spline.project(p), fresh)) << "point " << k << " in round " << round;
        }
    }
}

TEST(SplineCrossing, AClosedCurveDoesNotCrossAtItsVertices) {
    hit_record hits;
    for (const int mode : {GX_TE_COGO_TAN_NONE, GX_TE_COGO_TAN_BOTH}) {
        // At the shared corner the square arrives heading -pi / 2 and leaves heading 0, so -pi / 4
        // at both ends lets the curve run smoothly through it.
        const test_curve ring(closed_square, mode, -pi / 4, -pi / 4);
        EXPECT_EQ(gx_te_cogo_curve_cross(&ring, &hits, nullptr), GX_TE_COGO_NONE);
    }
}

// A foot is given by the vertex that starts its piece and the length from there: 1.75 on the piece
// from 1 to 3 is vertex 2 plus 0.75, counting the repeated vertex. A foot on a vertex has distance
// 0 from that vertex, also at the far end.
TEST(SplineProjection, GivesThePieceAndTheLengthAlongIt) {
    const struct {
        std::vector<double> vertices;
        st_coord p, foot;
        int index;
        double distance;
    } cases[] = {
        {{0, 0, 2, 0}, xy(1, 1), xy(1, 0), 0, 1},       {{0, 0, 2, 0}, xy(1.503, 1), xy(1.503, 0), 0, 1.503},
        {{0, 0, 2, 0}, xy(3, 0), xy(2, 0), 1, 0},       {{0, 0, 1, 0, 1, 0, 3, 0}, xy(1.75, -1), xy(1.75, 0), 2, 0.75},
        {{0, 0, 1, 1, 2, 0}, xy(1, 3), xy(1, 1), 1, 0}, {{5, 5}, xy(0, 0), xy(5, 5), 0, 0},
    };
    for (const auto& c : cases) {
        const test_curve curve(line_of(c.vertices));
        gx_te_cogo_intr_item item;
        ASSERT_EQ(gx_te_cogo_proj_pt_curve(&c.p, &curve, &item, nullptr), GX_TE_COGO_OK);
        EXPECT_TRUE(is_at(item.point, c.foot.x, c.foot.y));
        EXPECT_FALSE(has_z(item.point));
        EXPECT_TRUE(has_positions(item, c.index, c.distance, c.index, c.distance));
    }
}

TEST(Spline, FailedAllocationIsNeverAnEmptyAnswer) {
    // The loop adds (0, 1) again, so the wave starts with a repeated vertex and wave[50] is (49,
    // -1).
    points wave = {xy(0, 1)};
    for (int k = 0; k < 100; ++k) wave.push_back(xy(k, k % 2 ? -1 : 1));
    // The bow stays close to y = 0 while the wave swings between 1 and -1, which gives one
    // crossing on each of the 99 pieces between its 100 distinct vertices.
    const test_curve curve(wave), bow(line_of({0, 0, 99, 0}), GX_TE_COGO_TAN_BOTH, 0.001, -0.001);
    const auto ends = as_list(bow.vertices);
    const st_curve_tangents tangents = {VXGEO_TANGENT_BOTH, xy(0, 1), xy(99, -1)};
    // The curves and lists are built beforehand, so that their own allocations are not among those
    // made to fail.
    for_each_failing_allocation([&] {
        hit_record hits;
        const int status = gx_te_cogo_int_curve_curve(&curve, &bow, &hits, nullptr);
        // Either all 99 hits or, when memory runs out, none: a partial list must not come back.
        EXPECT_EQ(hits.count, status == GX_TE_COGO_NO_MEMORY ? 0 : 99);
        gx_te_cogo_intr_item item = {};
        EXPECT_TRUE(gx_te_cogo_proj_pt_curve(&wave[50], &curve, &item, nullptr) == GX_TE_COGO_NO_MEMORY ||
                    item.index_a == 50);
        const owned_list<st_coord> dense(gx_cogo_curve(ends.get(), &tangents, 64));
        // Failure shows as a null list; a list that does come back must hold the whole curve.
        EXPECT_TRUE(!dense.get() || dense.size() > 180);
    });
}

TEST(Spline, WildCoordinatesEndQuietly) {
    for (const double wild : {double(NAN), infinity, 1e308, 1e150, 1e-300}) {
        for (size_t count = 2; count <= closed_square.size(); ++count) {
            test_curve curve({closed_square.begin(), closed_square.begin() + std::ptrdiff_t(count)},
                             GX_TE_COGO_TAN_START, wild);
            // Changes the vertex in place, where the curve's pointer already leads. The same wild
            // value is also its starting heading.
            curve.vertices[1].x = wild;
            hit_record self, with_segment;
            gx_te_cogo_intr_item item;
            double angle;
            // Other statuses are accepted; what must not happen is that a wild coordinate leads to
            // a request for more memory than there is.
            EXPECT_NE(gx_te_cogo_curve_cross(&curve, &self, nullptr), GX_TE_COGO_NO_MEMORY);
            EXPECT_NE(cut(curve, xy(0.5, -1), xy(0.5, wild), with_segment), GX_TE_COGO_NO_MEMORY);
            EXPECT_NE(gx_te_cogo_proj_pt_curve(&arch[1], &curve, &item, nullptr), GX_TE_COGO_NO_MEMORY);
            EXPECT_NE(gx_te_cogo_curve_tan(&curve, 1, &angle, nullptr), GX_TE_COGO_NO_MEMORY);
            // The number of points must stay bounded however large the coordinates are.
            EXPECT_LT(dense_curve(curve.vertices, 64, {VXGEO_TANGENT_END, {}, xy(wild, 1)}).size(), 400u);
        }
    }
}

}  // namespace
