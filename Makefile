# The two commands of the README, and a few more for developers.
#   make play   builds and runs the game (headless with the autopilot when there is no display)
#   make test   builds and runs every test (release build, then the sanitizer build)
.PHONY: play test build build-debug test-release test-debug bench fuzz deps clean

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: build
	@scripts/play

test-release: build
	@scripts/with-display ctest --preset release -j $(JOBS)

test-debug: build-debug
	@scripts/with-display ctest --preset debug -j $(JOBS)

test: test-release test-debug

bench: build
	@scripts/bench

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target content_fuzz
	@mkdir -p build/fuzz/corpus build/fuzz/artifacts
	@build/fuzz/tests/fuzz/content_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -print_final_stats=1 \
		-dict=tests/fuzz/content.dict -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus tests/fuzz/corpus

clean:
	@rm -rf build
