// How the time of each kind of call grows with its input. Every workload runs on every shape at a size n and at 10 n,
// and one line shows both processor times and their ratio: 10 is linear, 13 is n log n and 100 is quadratic.
//
//     growth [--benchmark_filter=buffer/]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shapes.hpp"
#include "workloads.hpp"

namespace {

constexpr int larger_by = 10;

const struct {
    const char* name;
    shape_maker make;
    int n;
} shapes[] = {
    {"coast", coast, 10000},
    {"parcels", parcels, 1000},
    {"north_south", north_south, 4000},
    {"stacked", stacked, 2000},
};

// Relies on the runs of one benchmark arriving in the order of their sizes.
class growth_table : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override {
        std::printf("%-32s %8s %10s %10s %8s\n", "workload/shape", "n", "ms at n", "at 10 n", "growth");
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        const Run& run = runs.front();
        if (run.per_family_instance_index == 0) {
            smaller_ = run;
            return;
        }
        const double before = smaller_.GetAdjustedCPUTime(), after = run.GetAdjustedCPUTime();
        std::printf("%-32s %8s %10.3f %10.3f %8.1f\n", run.run_name.function_name.c_str(),
                    smaller_.run_name.args.c_str(), before, after, after / before);
        std::fflush(stdout);
    }

private:
    Run smaller_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    for (const workload& work : workloads()) {
        for (const auto& shape : shapes) {
            if (shape.make == work.except) continue;
            const auto run = [&](benchmark::State& state) {
                work.run(state, shape.make, static_cast<int>(state.range()));
            };
            benchmark::RegisterBenchmark((std::string(work.name) + "/" + shape.name).c_str(), run)
                ->Arg(shape.n)
                ->Arg(larger_by * shape.n)
                ->Unit(benchmark::kMillisecond);
        }
    }
    growth_table table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
}
