#!/usr/bin/env bash
# Runs one libFuzzer target for a while:  fuzz/run.sh TARGET SECONDS [--all] [extra libFuzzer flags]
# Builds the fuzz targets with clang (build-fuzz/), keeps the growing corpus in
# fuzz/corpus-TARGET/ (not in git) and seeds it from fuzz/seeds/TARGET/ and, for the XML
# targets, the official ISYBAU samples in ../shared.
#
# --all runs in fork mode and goes on after a crash, a leak, a timeout or running out of
# memory, so one run shows every finding instead of the first; each is kept as
# fuzz/findings-TARGET/crash-* (or leak-, timeout-, oom-) and the summary counts them.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?Aufruf: fuzz/run.sh TARGET SECONDS}"
seconds="${2:?Aufruf: fuzz/run.sh TARGET SECONDS}"
shift 2
all=()
if [[ "${1:-}" == "--all" ]]; then
  shift
  mkdir -p "fuzz/findings-$target"
  all=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 "-artifact_prefix=fuzz/findings-$target/")
fi

scripts/install-deps.sh
command -v clang++ >/dev/null || { echo "clang++ fehlt (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDRENOVA_FUZZ=ON -DDRENOVA_BUILD_TESTS=OFF -DDRENOVA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "$target"

corpus="fuzz/corpus-$target"
mkdir -p "$corpus"
seeds=("fuzz/seeds/$target")
if [[ "$target" == fuzz_xml_document ]]; then
  shared="${DRENOVA_SHARED_DIR:-../shared}"
  [[ -d "$shared/isybau/samples" ]] && seeds+=("$shared/isybau/samples/official-2013")
  seeds+=("tests/data/xml")
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=262144 -rss_limit_mb=4096 \
     -print_final_stats=1 "${all[@]}" "$@" "$corpus" "${seeds[@]}"
