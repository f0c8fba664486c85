#!/usr/bin/env bash
# Installs what is missing (build and test tools), builds with warnings as errors and runs
# the tests. The exit code is CTest's.
#
#   ./test.sh                  every test, normal build (build/)
#   ./test.sh --sanitize       every test, built with AddressSanitizer + UBSan (build-sanitize/)
#   ./test.sh --sanitize-core  only the tests without widgets, sanitized (what CI adds)
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test

# A clone in another folder (CI) hits the same cache: paths are taken relative to the source.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

mode="${1:-}"
case "$mode" in
  "")
    cmake -S . -B build -G Ninja -DDRENOVA_WERROR=ON >/dev/null
    cmake --build build
    cd build
    exec ctest --output-on-failure -j"$(nproc)"
    ;;
  --sanitize|--sanitize-core)
    cmake -S . -B build-sanitize -G Ninja -DDRENOVA_WERROR=ON -DDRENOVA_SANITIZE=ON \
          -DDRENOVA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    if [[ "$mode" == "--sanitize-core" ]]; then
      cmake --build build-sanitize --target core_tests
      cd build-sanitize
      exec ctest --output-on-failure -j"$(nproc)" -L core
    fi
    cmake --build build-sanitize
    cd build-sanitize
    exec ctest --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "Aufruf: ./test.sh [--sanitize | --sanitize-core]" >&2
    exit 2
    ;;
esac
