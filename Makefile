# The two commands of the README, and a few conveniences.
JOBS ?= 2

.PHONY: deps play test test-asan bench clean

deps:
	@bash scripts/deps.sh

build/release/.configured: CMakeLists.txt CMakePresets.json
	cmake --preset release
	@touch $@

build/dev/.configured: CMakeLists.txt CMakePresets.json
	cmake --preset dev
	@touch $@

build/asan/.configured: CMakeLists.txt CMakePresets.json
	cmake --preset asan
	@touch $@

play: deps build/release/.configured
	cmake --build build/release -j $(JOBS) --target chimera
	./build/release/apps/chimera $(ARGS)

test: deps build/dev/.configured
	cmake --build build/dev -j $(JOBS)
	ctest --test-dir build/dev --output-on-failure -j $(JOBS)

test-asan: deps build/asan/.configured
	cmake --build build/asan -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)

bench: deps build/release/.configured
	cmake --build build/release -j $(JOBS) --target chimera-bench
	./build/release/bench/chimera-bench

clean:
	rm -rf build
