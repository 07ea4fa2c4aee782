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

# The browser build (emscripten from Debian): `make web MAGAZINE=DIR` puts the page, the module and DIR's
# data/ with every other file of DIR its document reaches into $(WEB_BUILD); `make web-serve` serves it on 127.0.0.1; `make web-test` checks it in
# headless Chromium and `make web-bench` measures it there. Emscripten's node steps need Debian's node
# modules and node 20 without its fetch.
WEB_BUILD ?= build-web
MAGAZINE ?= .
WEB_ENV = NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
WEB_PORT ?= 8080

FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 1000000

.PHONY: all setup configure build run test test-asan bench lint clean fuzz fuzz-short soak install uninstall package demo screenshots web web-player web-setup web-serve web-test web-bench windows windows-setup windows-test windows-package windows-bench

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

# The browser test joins the suite where the web toolchain is installed (tools/setup-web-deps).
WEB_TOOLCHAIN := $(shell command -v emcmake >/dev/null && command -v node >/dev/null && \
                   [ -x /usr/bin/chromium ] && echo yes)

# The Windows test joins it likewise where MinGW-w64 and Wine are installed (tools/setup-windows-deps).
WIN_TOOLCHAIN := $(shell command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null && echo yes)

test: setup build
	@cfg=$$(mktemp -d) && trap 'rm -rf "$$cfg"' EXIT && \
	  cd $(BUILD) && env $(TEST_ENV) XDG_CONFIG_HOME="$$cfg" ctest --output-on-failure -j $(JOBS)
ifeq ($(WEB_TOOLCHAIN),yes)
	@$(MAKE) --no-print-directory web-test
endif
ifeq ($(WIN_TOOLCHAIN),yes)
	@$(MAKE) --no-print-directory windows-test
endif
	@$(MAKE) --no-print-directory fuzz-short

# A few seconds of each fuzz target from its seeds; skipped, saying so, where clang is not installed.
fuzz-short:
	@if command -v clang++ > /dev/null && [ -n "$$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2> /dev/null)" ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTORA_FUZZ=ON > /dev/null && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) > /dev/null && tools/run-fuzzers --short $(FUZZ_BUILD); \
	else \
	  echo "fuzz: clang and its libFuzzer runtime are not installed; the short fuzz runs are skipped (tools/setup-deps)"; \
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
ifeq ($(WEB_TOOLCHAIN),yes)
	@$(MAKE) --no-print-directory web-bench
endif

demo: setup build
	tools/make-demo $(BUILD) data

screenshots: setup build
	tools/make-screenshots $(BUILD) docs/screenshots

# The libFuzzer targets of tests/fuzz, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, each run for FUZZ_RUNS inputs from its seeds.
fuzz:
	@tools/setup-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@FUZZ_RUNS=$(FUZZ_RUNS) tools/run-fuzzers $(FUZZ_BUILD)

# Thirty minutes of the demo under Xvfb with random input (SOAK_SECONDS to change); not part of `make test`.
soak:
	@tools/setup-deps
	@tools/soak

lint:
	@tools/lint

# The prefix is part of what is installed (the desktop entry names the demo by its path), so each of
# these configures the build for its own prefix first.
install: setup configure
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DQUINTORA_WEB_PLAYER=$(dir $(WEB_PLAYER))
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt \
	  -DDATADIR=$$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' $(BUILD)/CMakeCache.txt)/share -P cmake/Uninstall.cmake

package: setup configure
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=/usr -DQUINTORA_WEB_PLAYER=$(dir $(WEB_PLAYER))
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

web-setup:
	@JOBS=$(JOBS) tools/setup-web-deps $(WEB_BUILD)

# The page's splash and icon are painted by the desktop build's artgen.
web: web-setup configure
	cmake --build $(BUILD) --target artgen facemetrics magazine-files -j $(JOBS)
	@env $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release \
	  -DQUINTORA_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps/prefix \
	  -DQUINTORA_ARTGEN=$(abspath $(BUILD))/tools/artgen/artgen \
	  -DQUINTORA_FACEMETRICS=$(abspath $(BUILD))/tools/facemetrics/facemetrics >$(WEB_BUILD)/configure.log || \
	  { cat $(WEB_BUILD)/configure.log; exit 1; }
	env $(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS)
	@tools/web/assemble $(WEB_BUILD) $(WEB_BUILD)/cmake/site "$(MAGAZINE)" $(BUILD)/tools/magazine-files/magazine-files

# The archive page: the same build without a magazine of its own, playing what ?mag= names or the reader
# drops onto it or chooses; also put in $(WEB_BUILD)/player, which `make install` and `make package` ship
# as share/quintora/web for `quintora --export-web`.
web-player:
	@$(MAKE) --no-print-directory web MAGAZINE=
	@rm -rf $(WEB_BUILD)/player && tools/web/assemble $(WEB_BUILD)/player $(WEB_BUILD)/cmake/site "" \
	  $(BUILD)/tools/magazine-files/magazine-files

# The browser player the install ships, where `make web-player` has built it.
WEB_PLAYER = $(wildcard $(abspath $(WEB_BUILD))/player/index.html)

web-serve: web
	node tools/web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

# The browser test runs the demo magazine, whatever MAGAZINE the last `make web` put in place, and the
# archive page of `make web-player` as `make install` stages it in $(WEB_INSTALLED), with the installed
# player's --export-web. The install keeps the prefix the build was configured with.
WEB_INSTALLED = $(abspath $(WEB_BUILD))/installed
BUILD_PREFIX = $$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' $(BUILD)/CMakeCache.txt)

web-test:
	@mkdir -p $(WEB_BUILD) && rm -rf $(WEB_INSTALLED) && { $(MAKE) --no-print-directory web-player && \
	  $(MAKE) --no-print-directory install DESTDIR=$(WEB_INSTALLED) PREFIX=$(BUILD_PREFIX) && \
	  $(MAKE) --no-print-directory web MAGAZINE=$(CURDIR); } >$(WEB_BUILD)/build.log 2>&1 || \
	  { cat $(WEB_BUILD)/build.log; exit 1; }
	QUINTORA_NODE_MODULES=$(WEB_BUILD)/deps/npm/node_modules \
	  QUINTORA_MAGAZINE_FILES=$(abspath $(BUILD))/tools/magazine-files/magazine-files \
	  QUINTORA_INSTALLED=$(WEB_INSTALLED)$(BUILD_PREFIX) node tools/web/test.mjs $(WEB_BUILD)

# The browser benchmarks on the demo: the sprite frame beside the desktop's bench_gfx (run again here),
# the page load to the first page and the page's compressed size, each with its ratio to the target.
web-bench: setup build
	@mkdir -p $(WEB_BUILD) && $(MAKE) --no-print-directory web MAGAZINE=$(CURDIR) >$(WEB_BUILD)/build.log 2>&1 || \
	  { cat $(WEB_BUILD)/build.log; exit 1; }
	QUINTORA_NODE_MODULES=$(WEB_BUILD)/deps/npm/node_modules node tools/web/bench.mjs $(WEB_BUILD) $(BUILD)/bench/bench_gfx

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-soak build-soak-asan

# The Windows build, cross-built with MinGW-w64 over the libraries tools/setup-windows-deps builds once
# into the cache (it prints their prefix): `make windows` gives $(WIN_BUILD)/quintora.exe and
# quintora-fontgen.exe; `make windows-test` runs the unit suite and the end-to-end checks under Wine,
# `make windows-package` writes the zip and `make windows-bench` measures the player under Wine.
WIN_BUILD ?= build-windows

windows-setup:
	@mkdir -p $(WIN_BUILD) && JOBS=$(JOBS) tools/setup-windows-deps > $(WIN_BUILD)/deps-prefix

# A new prefix (new library versions) configures afresh: pkg-config's answers are cached with their paths.
windows: windows-setup configure
	cmake --build $(BUILD) --target artgen -j $(JOBS)
	@grep -qsx "QUINTORA_WINDOWS_DEPS:PATH=$$(cat $(WIN_BUILD)/deps-prefix)" $(WIN_BUILD)/CMakeCache.txt || \
	  rm -f $(WIN_BUILD)/CMakeCache.txt
	@cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DQUINTORA_WINDOWS_DEPS=$$(cat $(WIN_BUILD)/deps-prefix) \
	  -DQUINTORA_ARTGEN=$(abspath $(BUILD))/tools/artgen/artgen >$(WIN_BUILD)/configure.log || \
	  { cat $(WIN_BUILD)/configure.log; exit 1; }
	cmake --build $(WIN_BUILD) -j $(JOBS)

# Left out under Wine, as they test what only Linux does: names that differ only in letter case are one
# file on Windows (so it opens as written, the checker has no letter case to warn about, and three such
# files cannot be made); messages and findings name files with Windows' backslashes; pictures decode
# without libpng, so there is no libpng message to report; the C library's dup2 returns 0; and Windows
# has no FIFOs, no links a test can make under Wine, and no /etc/passwd to lead outside to (such names
# are refused there as not found); the file watcher polls on Windows, so it has no notifications to test;
# MinGW's std::filesystem::copy_file does not overwrite, which one effect test relies on; and Windows files
# and folders have no Unix permission bits for the archive's private copies to be checked by.
WIN_LINUX_ONLY_TESTS = FileWatcherTest.*/Notify|AChangedFileIsReadAgainAfterDropChangedAndAnUnchangedOneStays|OneFindingAtItsLine/(ImageOutside|TextFileLinkedOutside|PlaySfxOutside|MusicFolderOutside|ImageIsAFifo|DocumentIsAFifo)|ContentPath\.ResolvesWindowsSpellings|ContentPath\.RelativePathsResolveAgainstTheWorkingDirectory|TheScanOrdersNamesAsTheirUpperCaseLettersCompare|OneFindingAtItsLine/ImageInOtherCase|XmlPositionTest\.LoadFailuresSayWhy|JsonFormOfTheCheckCommandKeepsTheExitCode|OneFindingAtItsLine/DecoderMessage|StandardErrorWritesWhereItDidBeforeOnceFinished|MagazineArchive\.ExtractsOneEntryPrivatelyAndOnlyOnce|ArchiveSource\.ExecuteGetsAPrivateCopyThatGoesWithTheSource

windows-test: windows
	@cd $(WIN_BUILD) && env $(TEST_ENV) ctest --output-on-failure -j $(JOBS) -E '$(WIN_LINUX_ONLY_TESTS)'
	tools/windows/e2e $(WIN_BUILD) $(BUILD)

windows-package: windows
	tools/windows/package $(WIN_BUILD)

windows-bench: windows build
	tools/windows/bench $(WIN_BUILD) $(BUILD)
