# make run    installs what is missing, builds, starts KARTOLIX.EXE under Wine
# make run-editor  the same for the editor KLXEDIT.EXE
# make test   installs what is missing, builds both trees, runs every test
# make bench  runs the benchmarks (optimised native tree; the window ones under Wine)
# make fuzz   runs every fuzz target for FUZZ_SECONDS (clang, libFuzzer)

JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 60
NATIVE       := build/native
WIN32        := build/win32
BENCH        := build/bench
FUZZ         := build/fuzz

.PHONY: deps native win32 test run run-editor bench fuzz clean

deps:
	@tools/setup-deps.sh

$(NATIVE)/build.ninja:
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON

$(WIN32)/build.ninja:
	cmake -S . -B $(WIN32) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

native: deps $(NATIVE)/build.ninja
	cmake --build $(NATIVE) -j $(JOBS)

win32: deps $(WIN32)/build.ninja
	cmake --build $(WIN32) -j $(JOBS)

test: native win32
	tools/wine-prefix.sh
	tools/test-env.sh sh -c '\
	  ctest --test-dir $(NATIVE) -j $(JOBS) --output-on-failure; n=$$?; \
	  ctest --test-dir $(WIN32) -j 4 --output-on-failure; w=$$?; \
	  [ $$n -eq 0 ] && [ $$w -eq 0 ]'

run: win32
	tools/wine-prefix.sh
	tools/run-program.sh $(WIN32)/app/KARTOLIX.EXE

run-editor: win32
	tools/wine-prefix.sh
	tools/run-program.sh $(WIN32)/editor/KLXEDIT.EXE

bench: deps $(WIN32)/build.ninja
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS)
	cmake --build $(WIN32) -j $(JOBS) --target bench_win32
	@for b in $$(find $(BENCH)/bench -maxdepth 3 -type f -perm -u+x -name 'bench_*'); do \
	  echo "== $$b"; $$b || exit 1; done
	tools/wine-prefix.sh
	@for b in $$(find $(WIN32)/bench -maxdepth 3 -type f -name 'bench_*.exe'); do \
	  echo "== $$b"; tools/test-env.sh tools/wine-run.sh $$b || exit 1; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKX_FUZZ=ON -DKX_SANITIZE=ON
	cmake --build $(FUZZ) -j $(JOBS)
	@mkdir -p build/fuzz-corpus
	@for f in $$(find $(FUZZ)/fuzz -maxdepth 3 -type f -perm -u+x -name 'fuzz_*'); do \
	  n=$$(basename $$f); mkdir -p build/fuzz-corpus/$$n; \
	  echo "== $$n ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) build/fuzz-corpus/$$n $$([ -d fuzz/corpus/$$n ] && echo fuzz/corpus/$$n) \
	    >build/fuzz-corpus/$$n.log 2>&1 || { tail -40 build/fuzz-corpus/$$n.log; exit 1; }; \
	done

clean:
	rm -rf build
