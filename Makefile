# Short names for the presets of CMakePresets.json.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
MAKEFLAGS += --no-print-directory

# $(call build,preset[,target])
build = cmake --preset $(1) && cmake --build build/$(1) --parallel $(JOBS) $(if $(2),--target $(2))
run_tests = ctest --test-dir build/$(1) --parallel $(JOBS) --output-on-failure --no-tests=error

SOURCES = $(shell git ls-files '*.c' '*.h' '*.cpp' '*.hpp')

.PHONY: all example bench build-bench windows test sanitize tsan test32 testwin fuzz tidy format check-format clean

all:
	+$(call build,release,vxgeo)

example:
	+$(call build,release,intersect)
	build/release/bin/intersect

bench: build-bench
	build/release/bin/growth --benchmark_min_time=0.1

build-bench:
	+$(call build,release,growth)

windows:
	+$(call build,windows,vxgeo)

test sanitize tsan test32 testwin:
	+$(call build,$@)
	$(call run_tests,$@)

# Briefly, or with FUZZ_SECONDS=600 for that long on each target.
fuzz:
	+$(call build,fuzz,fuzzers)
	fuzz/run

tidy:
	cmake --preset test
	git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy --quiet -p build/test

format:
	@clang-format -i $(SOURCES)

check-format:
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
