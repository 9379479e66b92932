# One-command entry points. `make test` sets up a fresh Debian 12 machine, builds and runs every test.
BUILD     ?= build
ASANBUILD ?= build-asan
FUZZBUILD ?= build-fuzz
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES  := g++ cmake make libgtest-dev googletest

.PHONY: all deps build test asan-test demo plots bench fuzz clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update && $$SUDO apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails. A report
# exits with status 86, also inside a forked test child, so it never passes for the program's own exit 1.
asan-test: deps
	cmake -S . -B $(ASANBUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON
	cmake --build $(ASANBUILD) -j $(JOBS)
	cd $(ASANBUILD) && ASAN_OPTIONS=allocator_may_return_null=1:abort_on_error=0:exitcode=86 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86 ctest --output-on-failure -j $(JOBS)

# Builds tarvo and runs it on the bundled sample: the files of sample/ are copied into a fresh working
# directory build/demo/ (the program writes its scratch and output files there) and tarvo is given the
# arguments listed in sample/args (separated by blanks or line ends; lines starting with # are left out),
# with the epoch-wise ionosphere and the three GNUPlot files added (README shows how to plot them).
DEMODIR := $(abspath $(BUILD))/demo
demo: build
	@if [ ! -f sample/args ]; then echo "demo: sample/args is missing" >&2; exit 1; fi
	@exe="$(abspath $(BUILD))/tarvo"; rm -rf "$(DEMODIR)" && mkdir -p "$(DEMODIR)" && \
	cp -R sample/. "$(DEMODIR)"/ && cd "$(DEMODIR)" && \
	"$$exe" $$(grep -v '^[[:space:]]*#' args) -xIONEPH \
	  -gpiiono_linear.dat -gpeiono_epoch.dat -gpddcb.dat

# Pictures of the demo's three GNUPlot files for the README, drawn by doc/plots.gp into doc/iono_linear.png,
# doc/iono_epoch.png and doc/dcb.png (gnuplot-nox is installed where no gnuplot is found).
PLOTKINDS := iono_linear iono_epoch dcb
plots: demo
	@command -v gnuplot >/dev/null 2>&1 || $(MAKE) --no-print-directory deps PACKAGES=gnuplot-nox
	@for k in $(PLOTKINDS); do \
	  gnuplot -e "set terminal pngcairo size 900,500 font 'Sans,11'; set output 'doc/$$k.png'" \
	    -c doc/plots.gp $$k "$(DEMODIR)/$$k.dat" || exit 1; \
	  echo "doc/$$k.png"; done

# The benchmark, in a release build: a full real day with hourly ionosphere intervals and at the default
# (one interval per epoch), the same day with several hundred ambiguity arcs (cycle slips put in by a seeded
# script) and made high-rate (1 s), side by side. BENCH_DATA is the folder of cn000740.15o and brdc0740.15n;
# BENCH_OUT=DIR keeps the runs' reports there.
RELBUILD   ?= build-release
BENCH_DATA ?= $(abspath ../shared/data/cn00-2015-074)
bench:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) time"
	cmake -S . -B $(RELBUILD) -DCMAKE_BUILD_TYPE=Release -DTARVO_TESTS=OFF
	cmake --build $(RELBUILD) -j $(JOBS) --target tarvo
	@bash tests/bench/run.sh $(RELBUILD)/tarvo "$(BENCH_DATA)"

# The fuzz targets of tests/fuzz, built with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in a build of their own, each run for FUZZ_TIME seconds (FUZZ_JOBS at a time; FUZZ_TARGETS picks some);
# prints executions and findings per target and fails when there are findings.
FUZZ_TIME    ?= 60
FUZZ_JOBS    ?= $(JOBS)
FUZZ_TARGETS ?=
fuzz:
	@command -v clang++ >/dev/null 2>&1 || { echo "fuzz: needs clang++ with its libFuzzer runtime" >&2; exit 1; }
	cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTARVO_FUZZ=ON
	cmake --build $(FUZZBUILD) -j $(JOBS)
	tests/fuzz/run-fuzz.sh $(FUZZBUILD) $(FUZZ_TIME) $(FUZZ_JOBS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASANBUILD)
