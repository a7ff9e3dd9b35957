# Two build trees: build/release for playing and benchmarks, build/test (sanitizers, warnings as errors) for tests.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build play test bench clean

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

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf build
