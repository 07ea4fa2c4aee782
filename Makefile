# Entry points: `make run` (set up, build, show the demo magazine) and `make test` (set up, build, run the
# whole suite headless). `make build` only builds; `make bench` builds and runs the benchmarks.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Headless drivers for the suite: SDL otherwise probes x11, wayland and ALSA and prints errors.
TEST_ENV = SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 1000000

.PHONY: all setup configure build run test test-asan bench lint clean fuzz fuzz-short soak

all: build

setup:
	@tools/setup-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: setup build
	$(BUILD)/quintora

test: setup build
	@cfg=$$(mktemp -d) && trap 'rm -rf "$$cfg"' EXIT && \
	  cd $(BUILD) && env $(TEST_ENV) XDG_CONFIG_HOME="$$cfg" ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-short

# A few seconds of each fuzz target from its seeds; skipped, saying so, where clang is not installed.
fuzz-short:
	@if command -v clang++ > /dev/null && [ -n "$$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2> /dev/null)" ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTORA_FUZZ=ON > /dev/null && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) > /dev/null && tools/run-fuzzers --short $(FUZZ_BUILD); \
	else \
	  echo "fuzz: clang and its libFuzzer runtime are not installed; the short fuzz runs are skipped (tools/setup-deps --fuzz)"; \
	fi

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUINTORA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cfg=$$(mktemp -d) && trap 'rm -rf "$$cfg"' EXIT && \
	  cd $(ASAN_BUILD) && env $(TEST_ENV) XDG_CONFIG_HOME="$$cfg" \
	  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: setup build
	@cfg=$$(mktemp -d) && trap 'rm -rf "$$cfg"' EXIT && \
	  for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && env $(TEST_ENV) XDG_CONFIG_HOME="$$cfg" "$$b" || exit 1; done

# The libFuzzer targets of tests/fuzz, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, each run for FUZZ_RUNS inputs from its seeds.
fuzz:
	@tools/setup-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@FUZZ_RUNS=$(FUZZ_RUNS) tools/run-fuzzers $(FUZZ_BUILD)

# Thirty minutes of the demo under Xvfb with random input (SOAK_SECONDS to change); not part of `make test`.
soak:
	@tools/setup-deps --soak
	@tools/soak

lint:
	@tools/lint

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-soak build-soak-asan
