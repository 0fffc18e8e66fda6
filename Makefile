# Front door of the project. `make test` and `make run` work on a fresh machine.
PRESET ?= debug
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: setup configure build test run bench asan tsan format clean

setup:
	@scripts/setup

configure: setup
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD)/app/cli/lancer --help

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@for b in $$(cat build/release/bench/benchmarks.txt); do echo "== $$(basename $$b)"; $$b || exit 1; done

asan:
	$(MAKE) test PRESET=asan

tsan:
	$(MAKE) test PRESET=tsan

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
