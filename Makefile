# The two commands a player or a maintainer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
# How long `make fuzz` runs each fuzz target (s).
FUZZ_SECONDS ?= 600

.PHONY: run test test-asan bench build deps format lint clean fuzz-build fuzz-smoke fuzz check-opponents validate-levels

deps:
	@bash scripts/install-deps.sh

# Configures a preset's build folder. The presets build with Ninja; a folder an older checkout set up
# for another generator is set up afresh (cmake refuses to switch generators in place).
configure = @grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$$' build/$(1)/CMakeCache.txt || \
	rm -rf build/$(1)/CMakeCache.txt build/$(1)/CMakeFiles; cmake --preset $(1) >/dev/null

build: deps
	$(call configure,default)
	@cmake --build --preset default -j $(JOBS)

# Opens the window where there is a display; plays headless otherwise.
run: build
	./build/default/ridgerider $(ARGS)

test: build
	ctest --preset default

test-asan: deps
	$(call configure,asan)
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The fuzz targets (fuzz/): clang with the sanitizers, only the targets and the sources they need.
fuzz-build: deps
	$(call configure,fuzz)
	@cmake --build --preset fuzz -j $(JOBS)

# CI: every committed fuzz input passes, and each target fuzzes for 20 s without a finding.
fuzz-smoke: fuzz-build
	@bash fuzz/run.sh 20

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ_SECONDS)

# Every level of PvP, Sky High and the line-up race raced headless, the player parked and then ridden
# by the bot: fails when, parked, some opponent does not reach the finish (tools/check_opponents.cpp).
check-opponents: build
	./build/default/tools/check_opponents $(ARGS)

# Every level the modes play raced headless by the bot: fails when one is not finished within its time
# limit (tools/validate_levels.cpp; CI races a fixed sample of them as a test).
validate-levels: build
	./build/default/tools/validate_levels $(ARGS)

bench: build
	@for b in build/default/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

format:
	@find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# The format check and clang-tidy's bounds (.clang-tidy) over the game's sources.
lint: build
	@bash scripts/check-format.sh
	@bash scripts/check-tidy.sh

clean:
	rm -rf build
