# The two commands of the README:
#   make run  [DOC=path/to/document.talx]   build and start the program
#   make test                               build the test build and run every test,
#                                           then each fuzz target for a few seconds
JOBS ?= $(shell nproc)
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: run test deps

deps:
	@bash tools/install-deps.sh

run: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)
	cmake --build build -j $(JOBS) --target comptabilite
	./build/comptabilite $(DOC)

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAL_SANITIZE=ON -DTAL_TESTS=ON $(LAUNCHER)
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Release $(LAUNCHER)
	cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --output-on-failure -j $(JOBS)
