# Entry points: `make run` (set up, build, show the demo magazine) and `make test` (set up, build, run the
# whole suite headless). `make build` only builds; `make bench` builds and runs the benchmarks. `make demo`
# makes the demo's generated files in data/ again; `make screenshots` renders its pages to docs/screenshots/.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Where `make install` puts the player; DESTDIR stages the whole tree below another folder.
PREFIX ?= /usr/local
DESTDIR ?=

# Headless drivers for the suite: SDL otherwise probes x11, wayland and ALSA and prints errors.
TEST_ENV = SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

.PHONY: all setup configure build run test test-asan bench lint clean install uninstall package demo screenshots

all: build

setup:
	@tools/setup-deps

# The generated Makefile, not the cache, marks a finished configure: a failed one (say, before the
# libraries were installed) leaves a cache behind but no Makefile, and must run again.
$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/Makefile

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: setup build
	$(BUILD)/quintora

test: setup build
	@cfg=$$(mktemp -d) && trap 'rm -rf "$$cfg"' EXIT && \
	  cd $(BUILD) && env $(TEST_ENV) XDG_CONFIG_HOME="$$cfg" ctest --output-on-failure -j $(JOBS)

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

demo: setup build
	tools/make-demo $(BUILD) data

screenshots: setup build
	tools/make-screenshots $(BUILD) docs/screenshots

lint:
	@tools/lint

# The prefix is part of what is installed (the desktop entry names the demo by its path), so each of
# these configures the build for its own prefix first.
install: setup configure
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt \
	  -DDATADIR=$$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' $(BUILD)/CMakeCache.txt)/share -P cmake/Uninstall.cmake

package: setup configure
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
