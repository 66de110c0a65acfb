# Set-up and everyday commands. `make play` and `make test` install what is missing first.
# One compile of the network code takes up to 2 GB with the sanitizers: fit the jobs to memory.
JOBS ?= $(shell m=$$(awk '/MemAvailable/ {print int($$2/2097152)}' /proc/meminfo); n=$$(nproc); \
	[ "$$m" -lt 1 ] && m=1; [ "$$m" -lt "$$n" ] && echo $$m || echo $$n)
FRAMES ?=
ARGS ?=
# OFFLINE=1: no stand-in server; the client points at a host that never resolves (the offline entry).
OFFLINE ?=

.PHONY: deps play test bench format build-debug build-release

deps:
	@bash scripts/install-deps.sh

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Only what play.sh runs: the client and the stand-in server, no tests or benchmarks.
play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target forest forest-devserver
	@bash scripts/play.sh $(if $(FRAMES),--frames $(FRAMES),) $(if $(OFFLINE),--set host=offline.invalid,) $(ARGS)

test: build-debug
	@ctest --preset debug

bench: build-release
	@for b in build/release/bench_*; do echo "== $$b"; \
	  if [ "$$b" = build/release/bench_window_frame ] && [ -z "$${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then \
	    xvfb-run -a -s "-screen 0 1024x768x24" "$$b" || exit 1; else "$$b" || exit 1; fi; done

format:
	@find src tests bench tools \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i
