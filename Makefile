# Thin wrapper over CMake: one build tree per purpose.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Where make install puts the program (bin/), its manual (share/man/man1/)
# and the library (include/kestram8/, LIBDIR with its pkgconfig/ and
# cmake/kestram8/); DESTDIR stages the files under another root, for
# packaging.
PREFIX ?= /usr/local
DESTDIR ?=
LIBDIR ?= lib

FUZZ_SECONDS ?= 60
SOAK_KEYS ?= 1000000

.PHONY: all run test bench money-walk fuzz fuzz-seeds soak tsan format clean install uninstall

# Before CMake, each target installs the Debian packages it needs that are
# missing (and says nothing when none is); KESTRAM8_NO_INSTALL=1 skips that.
PACKAGES = bash scripts/install-packages.sh

# The release tree holds the program and the benchmark only, so neither
# needs GoogleTest; `make test` builds everything, tests included.
RELEASE = cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKESTRAM8_TESTS=OFF \
  -DCMAKE_INSTALL_LIBDIR=$(LIBDIR)

all:
	@$(PACKAGES) $@
	$(RELEASE)
	cmake --build build/release -j $(JOBS)

run:
	@$(PACKAGES) $@
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kestram8
	./build/release/kestram8

test:
	@$(PACKAGES) $@
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAM8_SANITIZE=ON -DKESTRAM8_WERROR=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench:
	@$(PACKAGES) $@
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kestram8 kestram8_bench
	./build/release/kestram8_bench

# round_cents against exact arithmetic around every half cent and whole cent
# below 10,000,000.00 and samples of every binade beyond; period_cost against
# the program's own expression on a billion rates and balances and at the
# edges of its estimate (the tests walk a stride of both). A few minutes on
# every core.
money-walk:
	@$(PACKAGES) $@
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kestram8_money_walk
	./build/release/kestram8_money_walk

# Coverage-guided fuzzing, FUZZ_SECONDS each: the whole program from the
# keyboard, with or without a loan file (new inputs to build/fuzz/corpus,
# findings to build/fuzz/findings), then the loan-file reader
# (build/fuzz/corpus_loan_file and build/fuzz/findings_loan_file), which also
# starts from the loan files the key runs open. Both run; a finding in either
# fails.
fuzz:
	@$(PACKAGES) $@
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAM8_SANITIZE=ON -DKESTRAM8_FUZZ=ON -DKESTRAM8_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target kestram8_fuzz kestram8_fuzz_loan_file
	mkdir -p build/fuzz/corpus build/fuzz/findings build/fuzz/corpus_loan_file build/fuzz/findings_loan_file
	status=0; \
	build/fuzz/fuzz/kestram8_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 -max_len=4096 \
	  -dict=fuzz/keys.dict -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 \
	  build/fuzz/corpus fuzz/corpus || status=1; \
	build/fuzz/fuzz/kestram8_fuzz_loan_file -max_total_time=$(FUZZ_SECONDS) -timeout=20 -max_len=8192 \
	  -dict=fuzz/loan_file.dict -artifact_prefix=build/fuzz/findings_loan_file/ -print_final_stats=1 \
	  build/fuzz/corpus_loan_file fuzz/corpus_loan_file fuzz/loan_file_starts || status=1; \
	exit $$status

# The scenario tests' key scripts, written into the corpus as seeds.
fuzz-seeds:
	@$(PACKAGES) $@
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAM8_SANITIZE=ON -DKESTRAM8_WERROR=ON
	cmake --build build/asan -j $(JOBS) --target kestram8_tests
	rm -f fuzz/corpus/seed-*
	KESTRAM8_SEED_DIR=$(CURDIR)/fuzz/corpus build/asan/kestram8_tests >/dev/null

# ThreadSanitizer, with clang in build/tsan, over what runs on several
# threads at once: the tests labelled tsan (the library's tests and its
# examples built against the installed library; the batch through the
# program on several books and numbers of threads, and its threads in the
# tests' process). A report fails the test. A new test joins with the
# label tsan, and its target here.
TSAN_TARGETS = kestram8 kestram8_library kestram8_library_static kestram8_library_tests \
  kestram8_tests
tsan:
	@$(PACKAGES) $@
	cmake -S . -B build/tsan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAM8_TSAN=ON
	cmake --build build/tsan -j $(JOBS) --target $(TSAN_TARGETS)
	cd build/tsan && TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" ctest --output-on-failure -j $(JOBS) -L tsan

# One process, SOAK_KEYS random keys, under AddressSanitizer with the checks.
soak:
	@$(PACKAGES) $@
	cmake -S . -B build/soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAM8_SANITIZE=ON -DKESTRAM8_CHECKED=ON -DKESTRAM8_TESTS=OFF
	cmake --build build/soak -j $(JOBS) --target kestram8_soak
	build/soak/fuzz/kestram8_soak $(SOAK_KEYS)

install: all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The same files the install rules of CMakeLists.txt put in place, and the
# library's own two folders once they are empty.
INSTALLED = $(DESTDIR)$(PREFIX)
uninstall:
	rm -f "$(INSTALLED)/bin/kestram8" "$(INSTALLED)/share/man/man1/kestram8.1" \
	  "$(INSTALLED)/include/kestram8/kestram8.h" \
	  "$(INSTALLED)/$(LIBDIR)"/libkestram8.so* "$(INSTALLED)/$(LIBDIR)/libkestram8.a" \
	  "$(INSTALLED)/$(LIBDIR)/pkgconfig/kestram8.pc" \
	  "$(INSTALLED)/$(LIBDIR)"/cmake/kestram8/kestram8*.cmake
	for dir in "$(INSTALLED)/include/kestram8" "$(INSTALLED)/$(LIBDIR)/cmake/kestram8"; do \
	  if [ -d "$$dir" ]; then rmdir --ignore-fail-on-non-empty "$$dir"; fi; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
