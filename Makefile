# The README's two commands: `make demo` (the main job) and `make test` (build and pass every test).
JOBS ?= $(shell nproc)
OUT ?= out/demo

.PHONY: demo test release windows windows-check bench clean

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/release -j $(JOBS)

demo: release
	build/release/bin/verdigo-host demo --out $(OUT)

test:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVERDIGO_SANITIZE=ON >/dev/null
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in build/release/bin/bench_*; do $$b; done

windows:
	cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/windows -j $(JOBS)

# Loads the Windows module under Wine (package wine64) and checks it from a Windows test program.
windows-check: windows
	tests/windows/run_wine_smoke.sh

clean:
	rm -rf build out
