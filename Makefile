# Thin wrapper over CMake: one build tree per purpose.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test bench format clean

# The release tree holds the program and the benchmark only, so neither
# needs GoogleTest; `make test` builds everything, tests included.
RELEASE = cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKESTRAM8_TESTS=OFF

all:
	$(RELEASE)
	cmake --build build/release -j $(JOBS)

run:
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kestram8
	./build/release/kestram8

test:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAM8_SANITIZE=ON -DKESTRAM8_WERROR=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench:
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kestram8 kestram8_bench
	./build/release/kestram8_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
