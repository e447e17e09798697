# Two commands do everything on a fresh Debian machine:
#   make run   - install what is missing, build, start the program
#   make test  - install what is missing, build, run all tests
# For developers:
#   make test-fast      - the tests without LibreOffice, real audio, program processes and
#                         the package build
#   make test-sanitize  - all tests in a Debug build with AddressSanitizer and UBSan
#   make fuzz           - build the libFuzzer targets with clang (fuzz/run.sh runs them)
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Labels of the slow tests that drive real outside programs.
SLOW_LABELS = office|audio|program|package

.PHONY: run test test-fast test-sanitize fuzz deps deps-test program build bench

# The program alone (with the modules it loads and its icons): no tests, no benchmarks.
run: program
	./scripts/run.sh

program: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zorkolist

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-fast: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE '$(SLOW_LABELS)'

# The package check is left out: it is about the release build.
test-sanitize: deps-test
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DZL_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -LE package

fuzz: deps-test
	./fuzz/run.sh

deps:
	./scripts/install-deps.sh

deps-test:
	./scripts/install-deps.sh --test

build: deps-test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/zl_bench
