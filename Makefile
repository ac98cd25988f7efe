# Front door: everything goes through CMake in $(BUILD).
BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 20

.PHONY: all deps configure build programs test demo bench install fuzz clean

all: build

# What the build lacks, installed when it can be (scripts/install_deps.sh).
DEPS ?= test
deps:
	sh scripts/install_deps.sh $(DEPS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The converter and the stand-in suite, without the tests.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target x2quindarol pelvoran kortal vimbre

# ctest, then how many tests skipped and why (ctest's status is kept).
test: build
	@rm -f $(abspath $(BUILD))/Testing/ctest-junit.xml; status=0; ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) \
	  --output-junit $(abspath $(BUILD))/Testing/ctest-junit.xml || status=$$?; \
	sh scripts/test_summary.sh $(BUILD) $(abspath $(BUILD))/Testing/ctest-junit.xml; exit $$status

# Runs the converter on the bundled example in $(BUILD)/demo with the stand-in suite.
demo: DEPS = demo
demo: programs
	sh scripts/demo.sh $(BUILD)

# Benchmarks (never part of the tests).
bench:
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DX2Q_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)-bench -j $(JOBS)
	sh scripts/bench.sh $(BUILD)-bench

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Fuzz targets (clang with libFuzzer); FUZZ_SECONDS per target.
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DX2Q_FUZZ=ON -DX2Q_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	sh scripts/fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
