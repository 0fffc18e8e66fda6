# Front door of the project. `make test` and `make run` work on a fresh machine.
PRESET ?= debug
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: setup configure build test run bench asan tsan tsan-threads format clean

setup:
	@scripts/setup

# A tree made by an older checkout with the Makefile generator is configured afresh for Ninja.
configure: setup
	@if grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles' $(BUILD)/CMakeCache.txt; then \
	  echo "$(BUILD) was made for make: configuring it afresh for Ninja"; cmake --preset $(PRESET) --fresh; \
	else cmake --preset $(PRESET); fi

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The game: in a window where there is a display, else the first level played headless through its
# recorded solution and its last moment (the complete screen) drawn offscreen into a PNG.
run: build
	@if [ -n "$$DISPLAY" ]; then \
	  $(BUILD)/app/cli/lancer play; \
	else \
	  echo "no display: playing the first level headless through its recorded solution (lancer play needs a window)"; \
	  $(BUILD)/app/cli/lancer render --script assets/levels/solutions/Level_0.json --at level-end \
	    --out $(BUILD)/first-level.png; \
	fi

bench:
	$(MAKE) configure PRESET=release
	cmake --build --preset release -j $(JOBS)
	@for b in $$(cat build/release/bench/benchmarks.txt); do echo "== $$(basename $$b)"; $$b || exit 1; done

asan:
	$(MAKE) test PRESET=asan

tsan:
	$(MAKE) test PRESET=tsan

# The suites in which threads meet (the action queue, the SDK simulations, the ad controllers, consent,
# the scenario runner), under the thread sanitizer; CI runs these rather than the whole suite a third time.
TSAN_TARGETS := services_tests framework_tests admob_controller_tests max_controller_tests consent_tests sim_tests
tsan-threads:
	$(MAKE) configure PRESET=tsan
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)
	@set -e; for t in $(TSAN_TARGETS); do \
	  bin=$$(find build/tsan/tests -name $$t -type f -executable | head -1); \
	  echo "== $$t"; TSAN_OPTIONS=halt_on_error=1 $$bin --gtest_brief=1; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
