// A stand-in for a database host with two sessions at once: one thread intersects two boxes again and again, while
// the other parses a text that ends too soon, with the host's error callback installed. Each intersection must come
// out right, and each report of the parsing thread must reach the host's callback and nobody else.
//
//     overlapping_threads [CALLS]      200000 calls on each thread when none is given
//
// It answers 0 when all of that held. Run under the sanitizers, it shows whether the two threads share anything.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "vxgeo/vxgeo.h"

namespace {

constexpr long default_calls = 200000;
constexpr double common_area = 25;  // of Box(0 0, 10 10) and Box(5 5, 15 15)

std::atomic<long> reports_to_host = 0;

int count_report(int32_t*, void*) {
    ++reports_to_host;
    return 1;
}

void parse_unfinished_texts(long calls) {
    for (long i = 0; i < calls; ++i) {
        spatialobject unfinished{};
        vxgeo_parse_geometry("Point(1 2", &unfinished);
        vxgeo_free_geometry(&unfinished);
    }
}

bool intersects_right(spatialobject& a, spatialobject& b) {
    spatialobject common{};
    int result = VXGEO_UNDETERMINED, has_area = 0;
    double area = 0;
    const bool right = func_geometry_intersect(&a, &b, &common, &result) == 1 && result == VXGEO_TRUE &&
                       func_area(&common, &area, &has_area) == 1 && has_area == VXGEO_TRUE && area == common_area;
    vxgeo_free_geometry(&common);
    return right;
}

long right_intersections(long calls) {
    spatialobject a{}, b{};
    long right = 0;
    if (vxgeo_parse_geometry("Box(0 0, 10 10)", &a) && vxgeo_parse_geometry("Box(5 5, 15 15)", &b)) {
        for (long i = 0; i < calls; ++i) right += intersects_right(a, b);
    }
    vxgeo_free_geometry(&a);
    vxgeo_free_geometry(&b);
    return right;
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : default_calls;
    if (argc > 2 || calls <= 0) {
        std::fprintf(stderr, "usage: %s [CALLS]\n", argv[0]);
        return EXIT_FAILURE;
    }
    gx_te_callback host{reinterpret_cast<gx_te_function>(count_report), nullptr};
    gx_fail_set_mxerr(&host);
    parse_unfinished_texts(1);
    const long per_parse = reports_to_host.exchange(0);

    long right = 0;
    std::thread engine([&] { right = right_intersections(calls); });
    std::thread parser(parse_unfinished_texts, calls);
    engine.join();
    parser.join();
    gx_fail_set_mxerr(nullptr);

    const bool held = per_parse > 0 && right == calls && reports_to_host == calls * per_parse;
    std::fprintf(stderr, "%ld of %ld intersections right; %ld of %ld reports reached the host\n", right, calls,
                 reports_to_host.load(), calls * per_parse);
    return held ? EXIT_SUCCESS : EXIT_FAILURE;
}
