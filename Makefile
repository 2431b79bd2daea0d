# Top-level entry points. `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
PROGRAM ?= Netzkart
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
FUZZ_TIME ?= 60
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test sanitize tsan fuzz bench bench-build bench-memory bench-e2e clean install deb deb-check

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKVX_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds only the program it starts.
run: configure
	@bash scripts/run-program.sh $(PROGRAM) $(BUILD_DIR) $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Installs into $(DESTDIR)$(PREFIX): programs, launchers, icons, MIME types, man page and
# the Designer plugin. Without DESTDIR the desktop's caches learn the new entries.
PREFIX ?= /usr/local
DESTDIR ?=
install: build
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR)
	@if [ -z "$(DESTDIR)" ]; then \
	  command -v update-mime-database >/dev/null && update-mime-database "$(PREFIX)/share/mime" || true; \
	  command -v update-desktop-database >/dev/null && update-desktop-database -q "$(PREFIX)/share/applications" || true; \
	  command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$(PREFIX)/share/icons/hicolor" || true; \
	fi

# The Debian packages kurvex and kurvex-designer, written into $(BUILD_DIR).
deb: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The packages checked as Debian checks every package; a warning or an error fails.
deb-check: deb
	@bash scripts/install-deps.sh --package
	@lintian --fail-on error,warning \
	  $(BUILD_DIR)/kurvex_*.deb $(BUILD_DIR)/kurvex-designer_*.deb
	@echo "lintian: both packages clean"

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
# Thread-local storage is not scanned for pointers: the leak checker of this toolchain
# trips over the stale TLS blocks that the printing system's plugin leaves behind.
sanitize:
	@LSAN_OPTIONS=use_tls=0:print_suppressions=0:suppressions=$(CURDIR)/tests/lsan.supp $(MAKE) test BUILD_DIR=build-asan SANITIZE=ON BUILD_TYPE=Debug

# The tests that run work on several threads (the pool, banded painting, chunked rows and
# positions) and a large `kurvex render` under ThreadSanitizer, in a folder of their own.
# Only those test programs and the tool are built. Races reported inside Qt's own
# uninstrumented threads are suppressed (tests/tsan.supp), nothing of ours.
TSAN_DIR ?= build-tsan
TSAN_PLATFORM_TESTS ?= Pool.*:BandedPaint.*
TSAN_CHART_TESTS ?= BandedChartPaint.*:Chunks.*:CellSplit.*:LongRows*:PositionsTest.ALongList*
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVX_TSAN=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target test_platform test_chart kurvex_cli
	@export QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp"; \
	  $(TSAN_DIR)/bin/test_platform --gtest_brief=1 --gtest_filter='$(TSAN_PLATFORM_TESTS)' && \
	  $(TSAN_DIR)/bin/test_chart --gtest_brief=1 --gtest_filter='$(TSAN_CHART_TESTS)' && \
	  bash scripts/tsan-render.sh $(TSAN_DIR)

# libFuzzer targets for the data-file reader, the INI reader, the number texts and the
# settings loader, built with clang in a folder of their own and run FUZZ_TIME seconds each
# (all at once) from seed corpora of the test data.
fuzz:
	@bash scripts/install-deps.sh --fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKVX_FUZZ=ON -DKVX_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@FUZZ_BUILD=$(FUZZ_DIR) FUZZ_TIME=$(FUZZ_TIME) bash scripts/run-fuzz.sh

# Benchmarks against a peer plotting library and the bare QPainter polyline (Release build).
bench-build:
	@bash scripts/install-deps.sh --bench
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVX_BUILD_BENCH=ON -DKVX_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target kvx_bench kvx_peak_memory kurvex_cli kvx_e2e_write_data kvx_e2e_peer

bench: bench-build
	@QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bin/kvx_bench --benchmark_repetitions=5 \
	  --benchmark_report_aggregates_only=true \
	  --benchmark_out=$(BENCH_DIR)/bench.json --benchmark_out_format=json
	@python3 bench/report.py $(BENCH_DIR)/bench.json

# Peak resident memory of one 10^6-value chart, of the peer with the same points, and of
# the bare application for the difference.
bench-memory: bench-build
	@for mode in chart peer base; do \
	  printf '%-6s ' $$mode; \
	  QT_QPA_PLATFORM=offscreen /usr/bin/time -v $(BENCH_DIR)/bin/kvx_peak_memory $$mode 2>&1 >/dev/null \
	    | grep 'Maximum resident set size' | sed 's/^[[:space:]]*//'; \
	done

# Data file of 10^6 and 10^7 values to a PNG by whole processes: kurvex render against the
# peer program, timed alternately.
bench-e2e: bench-build
	@python3 bench/endtoend.py $(BENCH_DIR)

clean:
	rm -rf $(BUILD_DIR) build-asan $(TSAN_DIR) $(BENCH_DIR) $(FUZZ_DIR)
