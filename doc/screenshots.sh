#!/usr/bin/env bash
# Takes the screenshots of the user manual (doc/images/*.png) from the real program.
#
#   doc/screenshots.sh [BUILD_DIR]
#
# BUILD_DIR defaults to ./build. Builds drenova-screens and drenova-cli there, opens the official
# sample network (ISYBAU 2013-02 Stammdaten from the shared data folder) as a project in a
# throw-away configuration folder with the sample's points as coordinates, grabs the main window,
# the coordinate window and the content checks under Xvfb (offscreen when xvfb-run is
# missing) and draws the plan with "drenova-cli plan".
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
shared="${DRENOVA_SHARED_DIR:-$here/../../shared}"
sample="$shared/isybau/samples/official-2013/ISYBAU_XML-2013-Stammdaten.xml"
images="$here/images"

[[ -f "$sample" ]] || { echo "missing sample network $sample" >&2; exit 1; }
cmake --build "$build" --target drenova-screens drenova-cli -j2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp" LC_ALL=C.UTF-8
mkdir -p "$HOME" "$TMPDIR" "$work/p" "$images"
cp "$sample" "$work/p/Musternetz.xml"
cat >"$work/p/Musternetz.xmlprj" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<DRENOVA><Projekt><Name>Musternetz</Name><Ort>Musterstadt</Ort><XMLFile>$work/p/Musternetz.xml</XMLFile></Projekt><Koords/></DRENOVA>
XML

# The sample's geometry points as the project's coordinate list. Exit 1 (some points passed
# over) is fine for the pictures; a usage or file error stops the script.
QT_QPA_PLATFORM=offscreen "$build/bin/drenova-cli" import-coords "$work/p/Musternetz.xmlprj" \
    "$sample" --format isybau >/dev/null || [[ $? -eq 1 ]]

if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
        "$build/tools/drenova-screens" "$work/p/Musternetz.xmlprj" "$images"
else
    QT_QPA_PLATFORM=offscreen "$build/tools/drenova-screens" "$work/p/Musternetz.xmlprj" "$images"
fi
QT_QPA_PLATFORM=offscreen "$build/bin/drenova-cli" plan "$work/p/Musternetz.xmlprj" \
    --png "$images/lageplan.png" --size 1200x800
ls -l "$images"
