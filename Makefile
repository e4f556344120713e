# The two commands: `make run` opens the course, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test sounds fuzz soak bench clean

all: build

deps:
	@./scripts/install-deps

$(BUILD)/Makefile: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@[ -d $(BUILD)/snd ] || $(MAKE) --no-print-directory sounds
	./scripts/run-course $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sounds: build
	./scripts/make-sounds $(BUILD)

bench: build
	./$(BUILD)/course bench

# make fuzz FUZZ_SECONDS=N and make soak SOAK_SECONDS=N run for N seconds.
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz-reader

soak: deps
	./scripts/soak $(SOAK_SECONDS)

clean:
	rm -rf $(BUILD)
