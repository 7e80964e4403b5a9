# Thin wrapper over CMake: one build tree per purpose.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test bench format clean

all:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

run: all
	./build/release/kestram8

test:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAM8_SANITIZE=ON -DKESTRAM8_WERROR=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target kestram8 kestram8_bench
	./build/release/kestram8_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
