# The README's two commands: `make demo` (the main job) and `make test` (build and pass every test).
# Each target first installs the Debian packages it needs that are missing (as root; otherwise it prints the
# command that does and stops): .ci/packages lists them.
JOBS ?= $(shell nproc)
OUT ?= out/demo
# ON in CI: a compiler warning fails the build.
WERROR ?= OFF
CONFIGURE = cmake -DVERDIGO_WERROR=$(WERROR)
INSTALL_PACKAGES = .ci/install-packages

.PHONY: demo test soak unsanitized release windows windows-check bench fuzz tsan io-sweep clean

# The release build: everything (`make release`), or only the targets a command runs (`--target ...`).
RELEASE_BUILD = $(CONFIGURE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build build/release -j $(JOBS)
# The host, the module and the platform libraries they link: all the demo runs.
DEMO_TARGETS := verdigo-host VerdigoTool
BENCH_TARGETS := $(patsubst bench/%.cpp,bench_%,$(wildcard bench/*.cpp))

release:
	$(INSTALL_PACKAGES) build
	$(RELEASE_BUILD)

demo:
	$(INSTALL_PACKAGES) build
	$(RELEASE_BUILD) --target $(DEMO_TARGETS)
	build/release/bin/verdigo-host demo --out $(OUT)

test:
	$(INSTALL_PACKAGES) build
	$(CONFIGURE) -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVERDIGO_SANITIZE=ON >/dev/null
	cmake --build build/test -j $(JOBS)
	cd build/test && VERDIGO_IO_SWEEP_JOBS=$(JOBS) ctest --output-on-failure -j $(JOBS)

# A long session in the sanitized build: about 100000 instances painted through the rollup and the mouse, erased,
# repainted, saved and reloaded, rendered; LeakSanitizer on, any sanitizer report fails it.
soak:
	$(INSTALL_PACKAGES) build
	$(CONFIGURE) -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVERDIGO_SANITIZE=ON >/dev/null
	cmake --build build/test -j $(JOBS) --target verdigo-host VerdigoTool
	tests/soak/run_soak.sh build/test/bin/verdigo-host build/soak

bench:
	$(INSTALL_PACKAGES) build
	$(RELEASE_BUILD) --target $(BENCH_TARGETS)
	@for b in $(BENCH_TARGETS); do build/release/bin/$$b || exit 1; done

windows:
	$(INSTALL_PACKAGES) windows
	$(CONFIGURE) -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/windows -j $(JOBS)

# libFuzzer targets (clang): each runs FUZZ_SECONDS from its checked-in seeds; new inputs land in build/fuzz/corpus.
# An input that makes a target hold more than FUZZ_RSS_MB fails it: a small file must not claim large memory.
# Each runs in build/fuzz, where libFuzzer writes what it writes into the folder it runs in (fuzz-N.log of -jobs
# and -workers).
FUZZ_SECONDS ?= 60
FUZZ_RSS_MB ?= 512
fuzz:
	$(INSTALL_PACKAGES) build fuzz
	CC=clang CXX=clang++ $(CONFIGURE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DVERDIGO_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@for source in fuzz/*.cpp; do \
	  name=$$(basename $$source .cpp); mkdir -p build/fuzz/corpus/$$name; \
	  echo "== fuzz_$$name ($(FUZZ_SECONDS) s)"; \
	  (cd build/fuzz && bin/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=$(FUZZ_RSS_MB) \
	    -print_final_stats=1 -artifact_prefix=./ corpus/$$name $(CURDIR)/fuzz/corpus/$$name 2>$$name.log) || \
	    { tail -n 60 build/fuzz/$$name.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" build/fuzz/$$name.log; \
	done

# The tests that run several threads, under ThreadSanitizer (its own build: it cannot share one with ASan).
TSAN_TESTS ?= ^((DebugLog|RenderThreads|RenderThreadsScene|Win32CriticalSection|Win32Interlocked|Win32Thread)\.|ParticleTest\.EachThreadGetsItsOwnValues$$)
tsan:
	$(INSTALL_PACKAGES) build
	$(CONFIGURE) -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DVERDIGO_TSAN=ON >/dev/null
	cmake --build build/tsan -j $(JOBS) --target plugin_tests platform_tests VerdigoTool
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# The tests the sanitized build must skip (AddressSanitizer cannot run in a capped address space, and aborts where
# an allocation would fail), in the release build.
UNSANITIZED_TESTS ?= ^HostileScripts\.RunningOutOfMemoryEndsTheLine$$
unsanitized:
	$(INSTALL_PACKAGES) build
	$(RELEASE_BUILD) --target host_tests $(DEMO_TARGETS)
	cd build/release && ctest --output-on-failure -j $(JOBS) -R '$(UNSANITIZED_TESTS)'

# The I/O sweep in the release build (`make test` plays it in the sanitized one): a session played once for each
# of its file-system calls, with that call failing.
io-sweep:
	$(INSTALL_PACKAGES) build
	$(RELEASE_BUILD) --target io_sweep_tests verdigo_fault_shim $(DEMO_TARGETS)
	cd build/release && VERDIGO_IO_SWEEP_JOBS=$(JOBS) ctest --output-on-failure -R '^IoSweep\.'

# Loads the Windows module under Wine (package wine64) and checks it from a Windows test program.
windows-check: windows
	$(INSTALL_PACKAGES) windows-check
	tests/windows/run_wine_smoke.sh

clean:
	rm -rf build out
