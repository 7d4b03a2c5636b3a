# The two commands of the README: `make run` and `make test`. Both install what the build needs
# on a fresh Debian machine first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES = build-essential cmake ninja-build pkg-config libncurses-dev libsodium-dev \
           libgtest-dev libgmock-dev libbenchmark-dev tmux \
           libcairo2-dev fonts-dejavu-core poppler-utils hledger ledger
HOME_DIR ?= run

.PHONY: all deps build run test test-sanitize soak bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kestrel

run: build
	@mkdir -p $(HOME_DIR)
	@[ -e $(HOME_DIR)/KSL.DOC ] || cp $(BUILD)/KSL.DOC $(HOME_DIR)/KSL.DOC
	$(BUILD)/kestrel --demo-if-empty --home $(HOME_DIR) --printer pdf:$(HOME_DIR)/PRINTS

test: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, in its own folder.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

# The long kill sweep: a child killed at a few hundred random moments of its postings.
SOAK_KILLS ?= 400

soak: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kestrel_tests
	KESTREL_SWEEP_KILLS=$(SOAK_KILLS) $(BUILD)/kestrel_tests --gtest_filter='KillSweep.*'

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kestrel_bench
	$(BUILD)/kestrel_bench

clean:
	rm -rf $(BUILD)
