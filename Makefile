# The README's commands. Each first installs whatever Debian packages are missing.
CMAKE_GEN   := -G Ninja
RELEASE_DIR := build/release
CHECK_DIR   := build/check
FUZZ_DIR    := build/fuzz
PACKAGE_DIR ?= build/package
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)

.PHONY: all deps build demo check format fuzz bench screenshots package package-test clean

all: build

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

demo: build
	@sh scripts/demo.sh $(RELEASE_DIR)

# The checked-in style and one-way folders first; then the sanitized build with warnings as
# errors, every test through ctest, and a short run of each fuzz target (there only a hang
# counts: slow inputs are hunted by `make fuzz`).
check: deps
	@sh scripts/check-format.sh
	@sh scripts/check-folder-cycles.sh
	cmake -S . -B $(CHECK_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	      -DTESSEL_SANITIZE=ON -DTESSEL_WERROR=ON -DTESSEL_BUILD_BENCH=OFF
	cmake --build $(CHECK_DIR) -j $(JOBS)
	cd $(CHECK_DIR) && ctest --output-on-failure -j $(JOBS)
	@JOBS=$(JOBS) FUZZ_TIMEOUT=10 sh scripts/fuzz.sh $(FUZZ_DIR) 5

# Applies the checked-in .clang-format to every C++ file.
format: deps
	@sh scripts/check-format.sh --fix

# libFuzzer targets (clang, both sanitizers), each run for FUZZ_SECONDS.
fuzz: deps
	@JOBS=$(JOBS) sh scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@sh scripts/bench.sh $(RELEASE_DIR)

# The README's pictures in docs/: the main window after converting the example data, and the
# settings dialogs.
screenshots: build
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target tessel-dialog-pictures
	@sh scripts/screenshots.sh $(RELEASE_DIR) docs

# The Debian package (CPack) in $(PACKAGE_DIR), installed to /usr.
package: deps
	@sh scripts/install-deps.sh package
	cmake -S . -B $(PACKAGE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	      -DTESSEL_BUILD_TESTS=OFF -DTESSEL_BUILD_BENCH=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	rm -f $(PACKAGE_DIR)/tessel_*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB

# lintian, then the package installed into a root of its own, its programs run, and purged.
package-test: package
	@sh scripts/package-test.sh $(PACKAGE_DIR)/tessel_*.deb

clean:
	rm -rf build
