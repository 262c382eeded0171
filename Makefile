# make play  — install what is missing, build, run the game
# make test  — install what is missing, build, run every test
# make package — install what is missing, build, make the .deb in $(BUILD)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null | awk '{print ($$1>4)?4:$$1}')
CMAKE_FLAGS ?=

.PHONY: deps configure build test play bench clean package

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: build
	@if [ -x $(BUILD)/app/mirabloc ]; then $(BUILD)/app/mirabloc $(ARGS); \
	else echo "The game's program is not built yet: only the foundation exists."; fi

package: build
	@cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
