# Build trees: build/release for playing and benchmarks, build/test (sanitizers, warnings as errors) for tests,
# build/fuzz (clang, libFuzzer and sanitizers) for the fuzz targets of fuzz/.
JOBS ?= $(shell nproc)
ARGS ?=
# Inputs per fuzz target in `make fuzz`; `make test` runs each for FUZZ_SMOKE_RUNS, enough to catch a regression.
FUZZ_RUNS ?= 10000000
FUZZ_SMOKE_RUNS ?= 3000
FUZZ_CXX ?= clang++-14

.PHONY: setup build play test bench fuzz fuzz-build clean

setup:
	@./tools/setup.sh

build: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCITY_BENCH=ON
	cmake --build build/release -j $(JOBS)

play: build
	./build/release/city $(ARGS)

test: setup
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCITY_SANITIZE=ON -DCITY_WERROR=ON -DCITY_TESTS=ON
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-build
	./fuzz/run.sh build/fuzz $(FUZZ_SMOKE_RUNS) --fresh

fuzz: setup fuzz-build
	./fuzz/run.sh build/fuzz $(FUZZ_RUNS)

fuzz-build:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DCITY_SANITIZE=ON -DCITY_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzz_all

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf build
