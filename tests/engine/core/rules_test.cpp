/*
 * Checks the rules of a run before any geometry is involved: keywords are written and parsed,
 * codes are tested in combination, and tolerances, buffer widths and relate patterns are brought
 * into a fixed form. The verifying calls correct in place what can be corrected and refuse the
 * rest. Each test therefore looks both at the answer and at the values left behind, including
 * those that a refusal must not touch.
 */
#include "engine/core/rules.hpp"

#include "engine/core/relate_mask.hpp"
#include "runtime/ascii.hpp"
#include "support/engine.hpp"
#include "support/output.hpp"

namespace {

// Goes through the codes 0 to 49, where those without a keyword come out as NONE and are skipped.
// The final count of 31 keeps the loop from passing because too many were skipped.
TEST(Keywords, EveryPrimarySurvivesWritingAndParsingInLowerCase) {
    int named = 0;
    for (uint32_t code = 0; code < 50; ++code) {
        char name[GX_TE_KEYWORD_SIZE];
        ASSERT_TRUE(gx_te_set_primary_aggregation_name(name, code));
        const std::string written = name;
        if (written == "NONE") continue;
        // The lower-case text overwrites the same buffer at the same length, so the terminator
        // written before still ends it. Parsing then puts the keyword back into its written form
        // in place.
        std::ranges::transform(written, name, to_ascii_lower);
        uint32_t parsed = 99;
        EXPECT_TRUE(gx_te_set_primary_aggregation(name, &parsed));
        EXPECT_EQ(parsed, code);
        EXPECT_EQ(name, written);
        ++named;
    }
    EXPECT_EQ(named, 31);
}

TEST(Keywords, SynonymsParseButAreNotWritten) {
    const struct {
        int (*parse)(char*, int32_t*);
        int (*write)(char*, int32_t);
        std::string synonym, written;
    } cases[] = {
        {gx_te_set_topology, gx_te_set_topology_name, "spaghetti", "LINEAR"},
        {gx_te_set_secondary_aggregation, gx_te_set_secondary_aggregation_name, "drop_spikes", "INCURSION"},
        {gx_te_set_secondary_aggregation, gx_te_set_secondary_aggregation_name, "Single", "LINEAR"},
    };
    // Takes a copy of each case, as parsing writes into the text it is given and the table is
    // const.
    for (auto c : cases) {
        int32_t code = -1;
        char name[GX_TE_KEYWORD_SIZE];
        // A trailing space is enough for a refusal, and a refused keyword leaves the code as it
        // was.
        EXPECT_FALSE(c.parse((c.synonym + " ").data(), &code));
        EXPECT_EQ(code, -1);
        ASSERT_TRUE(c.parse(c.synonym.data(), &code) && c.write(name, code));
        EXPECT_EQ(name, c.written);
    }
}

// The columns are topology, primary, secondary and the expected answer. Topology 0 accepts even
// primary 99, which topology 1 refuses, and topologies -1 and 4 are out of range. Whether a
// secondary is accepted depends on the other two: 3 with 5 takes 20 but not 25.
TEST(Rules, KnowWhichCodesGoTogether) {
    const struct {
        int32_t topology, primary, secondary, valid;
    } cases[] = {
        {0, 99, 0, 1}, {1, 99, 0, 0},  {-1, 0, 45, 0}, {4, 0, 45, 0},  {3, 3, 45, 0},  {2, 3, 0, 1},
        {3, 5, 20, 1}, {3, 5, 25, 0},  {2, 15, 46, 1}, {1, 15, 45, 0}, {1, 37, 45, 1}, {1, 37, 21, 0},
        {3, 44, 0, 1}, {3, 22, 21, 1}, {2, 22, 45, 0}, {1, 4, 45, 0},  {2, 9, 45, 0},  {2, 38, 45, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gx_te_check_aggregation(c.topology, c.primary, c.secondary), c.valid)
            << c.topology << ' ' << c.primary << ' ' << c.secondary;
    }
}

TEST(Rules, VerificationCompletesThemOrNamesTheFault) {
    engine_run dissolve(GX_TE_DISSOLVE);
    // The corners are given the wrong way round, x from 5 to 1 and y from 6 to 2. Verification has
    // to swap them, so xmin becomes 1 and ymax 6.
    dissolve.rules.extent = {5, 6, 0, 1, 2, 0};
    ASSERT_TRUE(gx_te_rules_verify(&dissolve.rules));
    EXPECT_EQ(dissolve.rules.secondary, GX_TE_SECONDARY_INCURSION);
    EXPECT_EQ(dissolve.rules.extent.xmin, 1);
    EXPECT_EQ(dissolve.rules.extent.ymax, 6);

    engine_run branch(GX_TE_BRANCH, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_SURFACE), buffer(GX_TE_BUFFER_ALL);
    EXPECT_FALSE(gx_te_rules_verify(&branch.rules));
    EXPECT_EQ(branch.errors, std::vector<int32_t>{GX_TE_ERROR_BAD_COMBINATION});
    EXPECT_FALSE(gx_te_rules_verify(&buffer.rules));
    EXPECT_EQ(buffer.errors, std::vector<int32_t>{GX_TE_ERROR_BAD_BUFFER_WIDTH});
    EXPECT_EQ(reported_codes([] { EXPECT_FALSE(gx_te_rules_verify(nullptr)); }), "UVX1M");
}

// The end tolerance has to be the larger of the two: 1e-12 is raised to the floor of 1e-10 and
// then changes places with 1e-6. NAN becomes the floor as well, and a negative filter becomes 0.
// Exact mode sets the end tolerance and the distance filter to 0 but leaves `same_tol` at 1e-10.
TEST(Rules, TolerancesComeOutOrdered) {
    gx_te_tol tol{.end_tol = 1e-12, .vertex_tol = 1e-6, .bend_filter = -1, .dist_filter = 2, .same_tol = NAN};
    gx_te_tol_verify(tol, false);
    EXPECT_EQ(std::tie(tol.end_tol, tol.vertex_tol, tol.same_tol, tol.bend_filter),
              std::tuple(1e-6, 1e-10, 1e-10, 0.0));

    tol.mode = GX_TE_TOL_EXACT;
    gx_te_tol_verify(tol, false);
    EXPECT_EQ(std::tie(tol.end_tol, tol.dist_filter, tol.same_tol), std::tuple(0.0, 0.0, 1e-10));
}

// Once one side is negative the other turns negative too, so 2 and -3 become -2 and -3, and the
// overall width takes the one of larger size. An arc point count of 0 is raised to 3. A width that
// is not a number is refused.
TEST(Rules, OneNegativeSideShrinksBothSidesOfABuffer) {
    gx_te_buffer buffer{.widths = {.left = 2, .right = -3, .sided = 1}};
    ASSERT_TRUE(gx_te_buffer_verify(buffer, 1e-10));
    EXPECT_EQ(std::tie(buffer.widths.left, buffer.widths.right, buffer.widths.width), std::tuple(-2.0, -3.0, -3.0));
    EXPECT_EQ(buffer.arc_points, 3u);

    buffer.widths = {.width = NAN};
    EXPECT_FALSE(gx_te_buffer_verify(buffer, 1e-10));
}

TEST(RelateMask, ReadsAndMatchesPatterns) {
    relate_mask mask;
    // A pattern has nine cells, but "-1" takes two characters for one cell, and letters count in
    // either case. T reads as 3, * as 4 and F as -1. The refused patterns have too few cells, an
    // unknown letter or a minus sign with nothing after it; "-1-1-1-1-1" is ten characters long
    // but has only five cells.
    ASSERT_TRUE(gx_te_set_relate_matrix("T*F**-1f2*", mask));
    EXPECT_EQ(mask, (relate_mask{3, 4, -1, 4, 4, -1, -1, 2, 4}));
    for (const char* bad : {"T*F**FFF", "T*F**FFFX", "-1-1-1-1-1", "T*F**FFF-"}) {
        EXPECT_FALSE(gx_te_set_relate_matrix(bad, mask)) << bad;
    }

    // One row per pattern cell from -1 to 4, one column per computed cell.
    const char* matches[] = {"x....x", ".x...x", "..x..x", "...x.x", ".xxxx.", "xxxxxx"};
    for (int32_t entry = -1; entry <= 4; ++entry) {
        for (int32_t computed = -1; computed <= 4; ++computed) {
            EXPECT_EQ(gx_te_relate_mask_match(entry, computed), matches[entry + 1][computed + 1] == 'x');
        }
    }
}

}  // namespace
