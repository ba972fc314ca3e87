#include "engine/core/landing.hpp"

namespace {

// A run lives on its caller's stack, so no other thread may see its frame.
thread_local vector_2d offset_of_run{0, 0};

}  // namespace

vector_2d landing_offset() { return offset_of_run; }

scoped_landing::scoped_landing(const vector_2d& frame_origin) : previous_(offset_of_run) {
    offset_of_run = offset_of_run + frame_origin;
}

scoped_landing::~scoped_landing() { offset_of_run = previous_; }
