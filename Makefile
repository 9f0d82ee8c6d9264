# Quillo: `make run` builds and starts the program, `make test` builds and runs every test headless.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
# WERROR=ON turns compiler warnings into errors, as .ci/run does.
WERROR     ?= OFF

# ccache hits across clones in other folders: paths relative to the clone, no directory in the hash,
# and the sloppiness that precompiled headers need; depend mode and the inode cache as CMakeLists.txt says.
export CCACHE_BASEDIR   := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DEPEND    := 1
export CCACHE_INODECACHE := 1

# The build's output goes to $(BUILD)/build-output.log too; its compiler warnings are listed again at the
# end of make build and make test.
SHELL := /bin/bash

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_WERROR=$(WERROR)

.PHONY: setup build run test asan fuzz bench screenshot clean

setup:
	@scripts/setup

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# A build folder configured with the other WERROR setting is configured again first.
build: setup $(BUILD)/build.ninja
	@grep -qx 'QUILLO_WERROR:BOOL=$(WERROR)' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DQUILLO_WERROR=$(WERROR)
	@set -o pipefail; cmake --build $(BUILD) -j $(JOBS) 2>&1 | tee $(BUILD)/build-output.log
	@scripts/build-warnings $(BUILD)/build-output.log

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: starting Quillo under xvfb-run."; \
	  xvfb-run -a $(BUILD)/quillo; \
	else \
	  $(BUILD)/quillo; \
	fi

# check-setup fails naming any package the build uses that scripts/setup would not install.
test: build
	@scripts/check-setup $(BUILD)
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300; status=$$?; \
	  cd $(CURDIR) && scripts/build-warnings $(BUILD)/build-output.log; exit $$status

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DQUILLO_SANITIZE=ON -DQUILLO_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets built with clang; each runs for FUZZ_SECONDS over its corpus and the inputs that
# ever failed. Every target runs even when an earlier one finds something; the run fails at the end,
# naming them. Inputs may be as large as a document of many pages (FUZZ_MAX_LEN bytes). Undefined
# behaviour stops the target like a crash, so that its input is kept among the findings.
FUZZ_SECONDS ?= 60
FUZZ_MAX_LEN ?= 1048576
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/*_fuzz.cpp)))
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DQUILLO_FUZZ=ON -DQUILLO_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@failed=""; for name in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus-$$name $(FUZZ_BUILD)/findings-$$name; \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(FUZZ_BUILD)/$$name -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -timeout=30 \
	      -artifact_prefix=$(FUZZ_BUILD)/findings-$$name/ \
	      $(FUZZ_BUILD)/corpus-$$name fuzz/corpus/$$name tests/fixtures/crashes/$$name || failed="$$failed $$name"; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz targets with findings:$$failed (inputs in $(FUZZ_BUILD)/findings-*)"; exit 1; fi

bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/quillo_bench

# The README's picture: the readme-shot X session draws it, and its window goes to docs/screenshot.png.
screenshot: build
	tests/session/readme-shot $(BUILD)/quillo $(BUILD)/readme-shot
	cp $(BUILD)/readme-shot/window.png docs/screenshot.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
