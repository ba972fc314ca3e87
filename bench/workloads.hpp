// The calls that are timed.
#pragma once

#include <benchmark/benchmark.h>

#include <span>

#include "shapes.hpp"

struct workload {
    const char* name;
    // Makes its inputs from shapes of size n, then times the call. A call that fails ends the program.
    void (*run)(benchmark::State& state, shape_maker shape, int n);
    // A shape that the call does not accept.
    shape_maker except = nullptr;
};

std::span<const workload> workloads();
