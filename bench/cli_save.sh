#!/usr/bin/env bash
# "drenova-cli save" of a project around a large ISYBAU file against xmllint on the same file.
#
#   bench/cli_save.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR defaults to ./build (it must contain bin/drenova-cli). The test file (about 20,000
# objects, 64 copies of the official sample network) is generated once into
# $TMPDIR/drenova-bench/isybau-large.xml. The save opens the project as the editor does (tree,
# pick lists), checks the header and writes the file with its dated backup.
# Goals: time <= 1.5 x (xmllint --noout + xmllint --format); peak memory <= 1.3 x that of
# xmllint --noout + 150 MB.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
rounds="${2:-3}"
shared="${DRENOVA_SHARED_DIR:-$here/../../shared}"
cli="$build/bin/drenova-cli"
workdir="${TMPDIR:-/tmp}/drenova-bench"
file="$workdir/isybau-large.xml"
project="$workdir/cli/Gross.xmlprj"

[[ -x "$cli" ]] || { echo "missing $cli (build the target drenova-cli)" >&2; exit 1; }
command -v xmllint >/dev/null || { echo "xmllint not found (package libxml2-utils)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time not found (package time)" >&2; exit 1; }

mkdir -p "$workdir/cli/home"
if [[ ! -s "$file" ]]; then
    echo "generating $file ..."
    /usr/bin/python3 "$shared/tools/make-large-isybau.py" --copies 64 --out "$file" \
        --sample "$shared/isybau/samples/official-2013/ISYBAU_XML-2013-Stammdaten.xml"
fi
cat >"$project" <<PRJ
<?xml version="1.0" encoding="UTF-8"?>
<DRENOVA><Projekt><Name>Gross</Name><XMLFile>$workdir/cli/Gross.xml</XMLFile></Projekt></DRENOVA>
PRJ

# Seconds and peak kilobytes of one run: "seconds kilobytes".
measure() {
    /usr/bin/time -f "%e %M" -o "$workdir/time.txt" "$@" >/dev/null 2>&1 || true
    cat "$workdir/time.txt"
}
# Median of the first (or second) column over $rounds runs; the setup command runs before each.
median() {
    local column=$1; shift
    local values=()
    for ((i = 0; i < rounds; i++)); do
        cp "$file" "$workdir/cli/Gross.xml"
        rm -rf "$workdir/cli/backup"
        values+=("$(measure "$@" | awk -v c="$column" '{ print $c }')")
    done
    printf '%s\n' "${values[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}


echo "running drenova-cli save and xmllint ($rounds rounds each) ..."
cli_time=$(median 1 env HOME="$workdir/cli/home" TMPDIR="$workdir/cli" "$cli" save --yes "$project")
cli_mem=$(median 2 env HOME="$workdir/cli/home" TMPDIR="$workdir/cli" "$cli" save --yes "$project")
noout_time=$(median 1 xmllint --noout "$file")
noout_mem=$(median 2 xmllint --noout "$file")
format_time=$(median 1 xmllint --format "$file")

lint_time=$(echo "$noout_time + $format_time" | bc -l)
time_goal=$(echo "1.5 * $lint_time" | bc -l)
mem_goal=$(echo "1.3 * $noout_mem + 150 * 1024" | bc -l)
echo
printf '%-28s %10s %12s\n' "" "seconds" "peak [MB]"
printf '%-28s %10.2f %12.0f\n' "drenova-cli save" "$cli_time" "$(echo "$cli_mem / 1024" | bc -l)"
printf '%-28s %10.2f %12.0f\n' "xmllint --noout" "$noout_time" "$(echo "$noout_mem / 1024" | bc -l)"
printf '%-28s %10.2f %12s\n' "xmllint --format" "$format_time" ""
printf '%-28s %10.2f %12.0f\n' "goal (1.5 x time, 1.3 x + 150)" "$time_goal" "$(echo "$mem_goal / 1024" | bc -l)"
echo "(medians of $rounds runs; objects: $(grep -c '<AbwassertechnischeAnlage>' "$file"))"
