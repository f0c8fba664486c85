#!/usr/bin/env bash
# Installs what is missing (build and test tools), builds with warnings as errors and runs
# every test. The exit code is CTest's.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
cmake -S . -B build -G Ninja -DDRENOVA_WERROR=ON >/dev/null
cmake --build build
cd build
exec ctest --output-on-failure -j"$(nproc)"
