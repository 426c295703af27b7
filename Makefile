# Zugwerk: `make run` builds and starts the game, `make test` builds and runs
# the whole test suite. Both first install the Debian packages that are missing.

JOBS  ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: all setup configure build run test test-sanitizers bench clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

run: configure
	@cmake --build build -j $(JOBS) --target zugwerk
	@scripts/run.sh

test: build test-sanitizers
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp" ctest --test-dir build-tsan --output-on-failure -j $(JOBS)

# The library with the thread and game suites, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, once with ThreadSanitizer. Any report fails the
# suite; tests/tsan.supp holds the only suppression, for wxWidgets' own
# thread clean-up at exit.
test-sanitizers: setup
	@cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUGWERK_SANITIZE=address,undefined >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUGWERK_SANITIZE=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS)

bench: build
	@for b in build/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-asan build-tsan
