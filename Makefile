# Everyday commands. Each one installs what is missing first (scripts/deps.sh).
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local


.PHONY: all deps build run test build-asan test-asan soak soak-asan fuzz bench walk drive voice-samples sounds install package clean

all: build

deps:
	@bash scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/sumaventura

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSV_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The monkey and the soak at length (tests/monkey): ten seeds of 10 000
# random events, then 20 rounds on one save; prints events, rounds, memory
# growth and wall time.
SOAK_ARGS ?= --seed 1 --seeds 10 --events 10000 --rounds 20
soak: build
	./$(BUILD)/tests/sumaventura-monkey $(SOAK_ARGS)

soak-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./$(ASAN_BUILD)/tests/sumaventura-monkey $(SOAK_ARGS)

# Every fuzz target (fuzz/) for FUZZ_SECONDS each, built with clang in
# FUZZ_BUILD; a finding fails it and its input lands in FUZZ_BUILD/findings.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps
	FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

bench: build
	./$(BUILD)/bench/sumaventura-bench
	./$(BUILD)/bench/sumaventura-report-bench

# The game itself in a window on an X server of its own (Xvfb), walked
# through every map and a stage of each, beside the floor in the same server.
walk: build
	./$(BUILD)/bench/sumaventura-bench --walk

# The headless game on standard input (see tools/drive).
drive: build
	./$(BUILD)/tools/drive/sumaventura-drive

# Six screens read aloud into $(BUILD)/voice/*.wav through the real voice,
# each with sox's peak and clipping figures (tools/drive/voice_samples.txt).
voice-samples: build
	@mkdir -p $(BUILD)/voice
	@cd $(BUILD)/voice && grep -v '^#' $(CURDIR)/tools/drive/voice_samples.txt | \
	  $(abspath $(BUILD))/tools/drive/sumaventura-drive | grep '"file"'
	@cd $(BUILD)/voice && for f in *.wav; do \
	  echo "$$f: $$(sox $$f -n stats 2>&1 | grep -E 'Pk lev dB|Flat factor|Length s' | tr -s ' ' | paste -sd ';')"; done

# Re-renders every sound from its recipe in assets/sounds/src.
sounds: build
	cmake --build $(BUILD) --target sounds

# The game, its assets, desktop entry, icons and metainfo under PREFIX
# (DESTDIR, when set, is put in front of every path).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same files, installed under /usr, in $(BUILD).
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
