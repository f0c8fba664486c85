#!/usr/bin/env bash
# Load and save times of the DOM engine against xmllint on the same large ISYBAU file.
#
#   bench/xml_dom.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR defaults to ./build (it must contain bench/bench_xml_dom). The test file (about
# 20,000 objects, 64 copies of the official sample network) is generated once into
# $TMPDIR/drenova-bench/isybau-large.xml. Goal: engine load <= 1.3 x `xmllint --noout`,
# engine save <= 1.3 x `xmllint --format` (which itself loads and saves). Note that
# `xmllint --noout` keeps whitespace text nodes, while the engine drops them on loading.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
rounds="${2:-3}"
shared="${DRENOVA_SHARED_DIR:-$here/../../shared}"
bench="$build/bench/bench_xml_dom"
workdir="${TMPDIR:-/tmp}/drenova-bench"
file="$workdir/isybau-large.xml"

if [[ ! -x "$bench" ]]; then
    echo "missing $bench (build the target bench_xml_dom)" >&2
    exit 1
fi
command -v xmllint >/dev/null || { echo "xmllint not found (package libxml2-utils)" >&2; exit 1; }

mkdir -p "$workdir"
if [[ ! -s "$file" ]]; then
    echo "generating $file ..."
    /usr/bin/python3 "$shared/tools/make-large-isybau.py" --copies 64 --out "$file" \
        --sample "$shared/isybau/samples/official-2013/ISYBAU_XML-2013-Stammdaten.xml"
fi

# Median wall-clock seconds of a command over $rounds runs.
median_seconds() {
    local times=()
    for ((i = 0; i < rounds; i++)); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { printf "%.3f", a[int((NR + 1) / 2)] }'
}

echo "running bench_xml_dom ($rounds rounds) ..."
result="$("$bench" "$file" "$rounds")"
echo "$result" | grep -v '^RESULT'
field() { echo "$result" | sed -n "s/^RESULT.* $1=\([0-9.]*\).*/\1/p"; }
engine_first=$(field first)
engine_load=$(field load)
engine_save=$(field save)

echo "running xmllint ($rounds rounds each) ..."
lint_load=$(median_seconds xmllint --noout "$file")
lint_save=$(median_seconds xmllint --format "$file")

ratio() { echo "scale=2; $1 / $2" | bc -l; }
echo
printf '%-14s %12s %12s %8s %8s\n' "step" "engine [s]" "xmllint [s]" "ratio" "goal"
printf '%-14s %12s %12s %8s %8s\n' "load (first)" "$engine_first" "$lint_load" "$(ratio "$engine_first" "$lint_load")" "<=1.30"
printf '%-14s %12s %12s %8s %8s\n' "load (median)" "$engine_load" "$lint_load" "$(ratio "$engine_load" "$lint_load")" "<=1.30"
printf '%-14s %12s %12s %8s %8s\n' "save (median)" "$engine_save" "$lint_save" "$(ratio "$engine_save" "$lint_save")" "<=1.30"
echo "(xmllint: --noout for load, --format > /dev/null for save; medians of $rounds runs)"
