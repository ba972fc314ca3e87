/*
 * Checks reporting, tracing and version comparison at the points where their behaviour changes.
 * The report tests call gx_fail or the geometry parser under a chosen callback, then compare the
 * captured text, the numbers that the callback collected or the count of reports that reached it.
 * A scoped_forwarding redirects the reports of its own thread for as long as it lives; a
 * counting_host counts those that reach the host's callback. The thread tests join their workers
 * before they read a result.
 */
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "runtime/fail.hpp"
#include "runtime/trace.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"

namespace {

int remember(int32_t* number, void* numbers) {
    static_cast<std::vector<int32_t>*>(numbers)->push_back(*number);
    return 1;
}

TEST(Report, PrintsErrorsAndForwardsTheirNumbersButDropsWarnings) {
    std::vector<int32_t> numbers;
    gx_te_callback forward = make_callback(remember, &numbers);
    const std::string printed = captured_output([&] {
        {
            // Of the three reports in this scope, 01VXR is neither printed nor forwarded. The
            // fourth comes after the scope, so it is printed but adds no number.
            const scoped_forwarding forwarding(&forward);
            gx_fail("a\\b", 7, "UVX_1", "function%s", "f", "param%s", "p", nullptr);
            gx_fail("a", 8, "01VXR", "what%s", "ST_Path", nullptr);
            gx_fail("dir\\", 9, "NOMEM", nullptr);
        }
        // A name between percent signs takes the argument of that name, formatted by the rest of
        // its pair. %missing% has no argument and leaves nothing; %p reads two doubles as a point.
        gx_fail("a", 10, "%n% of %who%%missing% at %where%\n", "n%d", 7, "who%s", "us", "where%p",
                std::array{1.0, 2.0}.data(), nullptr);
    });
    EXPECT_EQ(
        printed,
        "\"b\", line 7: UVX_1\n\"dir\\\", line 9: NOMEM\n\"a\", line 10: 7 of us at (1.0000000000,2.0000000000)\n");
    EXPECT_EQ(numbers, (std::vector{-39, -41}));
}

TEST(Report, ACallbackThatReportsIsNotCalledAgain) {
    gx_te_callback forward = make_callback(
        +[](int32_t*, void*) {
            // If a report made here called the callback again, the two would call each other
            // without end.
            gx_fail("inner", 1, "UVX1V", nullptr);
            return 1;
        },
        nullptr);
    const scoped_forwarding forwarding(&forward);
    EXPECT_EQ(reported_codes([] { gx_fail("outer", 1, "UVX_0", nullptr); }), "UVX_0 UVX1V");
}

TEST(Report, ThreadsReportingAtOnceForwardEveryReportAndKeepTheHostsCallback) {
    constexpr int threads = 8, parses = 20000;
    counting_host host;
    const int per_parse = host.reports_during([] { refused_parses(1); });
    ASSERT_GT(per_parse, 0);

    const int reported = host.reports_during([&] {
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) workers.emplace_back(refused_parses, parses);
        for (std::thread& each : workers) each.join();
        // Sent once the workers have ended, it shows that the host's callback is still in place;
        // it is the 1 in the sum below.
        gx_fail("after", 1, "UVX_1", nullptr);
    });
    EXPECT_EQ(reported, threads * parses * per_parse + 1);
}

TEST(Report, ARunTakesTheReportsOfItsOwnThreadAlone) {
    constexpr int reports = 5000;
    counting_host host;
    std::vector<int32_t> to_run, to_other_run;  // each filled by one thread alone
    gx_te_callback run = make_callback(remember, &to_run), other_run = make_callback(remember, &to_other_run);
    const auto report = [](int times) {
        for (int i = 0; i < times; ++i) gx_fail("here", 1, "UVX_1", nullptr);
    };
    const int to_host = host.reports_during([&] {
        std::thread with_run([&] {
            const scoped_forwarding running(&run);
            report(reports);
            {
                const scoped_forwarding nested(&other_run);
                report(1);
            }
            // The end of the nested scope restores the outer one, so this report goes to run
            // again: 5000 + 1 there, 1 in the other run.
            report(1);
        });
        std::thread without_run(report, reports);
        with_run.join();
        without_run.join();
    });
    EXPECT_EQ(to_run.size(), reports + 1u);
    EXPECT_EQ(to_other_run.size(), 1u);
    EXPECT_EQ(to_host, reports);
}

TEST(Report, CodeNumbers) {
    // Behind UVX_ the digits and then the letters count up from -40: A is -40 + 10 = -30 and P is
    // -40 + 25 = -15. Behind UVX1 they count down, from M at -300 to U at -300 - 8 = -308. Codes
    // without a number of their own give -41, even 01VXO between N and R.
    const std::pair<const char*, int> cases[] = {{"UVX_0", -40},  {"UVX_9", -31},  {"UVX_A", -30}, {"UVX_P", -15},
                                                 {"UVX1M", -300}, {"UVX1U", -308}, {"UVX1V", -45}, {"UVX2Z", -226},
                                                 {"01VXN", -363}, {"01VXR", -367}, {"01VXO", -41}, {"UVX_Q", -41},
                                                 {"UVX_a", -41},  {"UVX_00", -41}, {"", -41}};
    for (const auto& [code, number] : cases) EXPECT_EQ(gx_fail_code_number(code), number) << code;
}

template <class... Values>
std::string traced(int level, const char* format, Values... values) {
    return captured_output([&] { gx_trace(level, "file", 1, "function", format, values...); });
}

TEST(Trace, FiltersByLevelAndBoundsEveryPiece) {
    EXPECT_EQ(traced(41, "hidden"), "");
    EXPECT_EQ(traced(40, "%s", "100%\n\nsure\n"), "100%\n\nsure\n");
    EXPECT_EQ(traced(1, "%lu %c %*.*f %02x", 4000000000u, 'x', 6, 2, 1.5, 10), "4000000000 x   1.50 0a\n");
    EXPECT_EQ(traced(1, "%%, %e"), "Unknown format directive %, Unknown format directive e\n");
    // In full, 1e308 has 309 digits before the point; the piece is cut to 64 characters and the
    // added newline makes 65.
    EXPECT_EQ(traced(1, "%f", 1e308).size(), 65u);
    // The text before the directive is cut to 385 characters and two dots, and the number is not
    // printed.
    EXPECT_EQ(traced(1, (std::string(400, 'a') + "%d").c_str(), 1), std::string(385, 'a') + "..\n");
}

TEST(Version, AcceptsTheSameMajorAndNoNewerMinor) {
    for (const char* old : {gx_te_get_version(), "061.029", "061.029 x", "061.028", "061"}) {
        EXPECT_EQ(gx_te_check_version(old), 1) << old;
    }
    for (const char* other : {"061.030", "060.029", "06", ""}) EXPECT_EQ(gx_te_check_version(other), -1) << other;
}

}  // namespace
