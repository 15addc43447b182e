# The two commands a player or a maintainer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test test-asan bench build deps format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# Opens the window where there is a display; plays headless otherwise.
run: build
	./build/default/ridgerider $(ARGS)

test: build
	ctest --preset default

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	@for b in build/default/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
