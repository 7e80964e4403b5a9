# Thin wrapper over CMake: one build tree per purpose.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Where make install puts the program (bin/) and its manual (share/man/man1/);
# DESTDIR stages the files under another root, for packaging.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all run test bench format clean install uninstall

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

install: all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The same two files the install rules of CMakeLists.txt put in place.
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/kestram8" "$(DESTDIR)$(PREFIX)/share/man/man1/kestram8.1"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
