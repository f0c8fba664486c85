#!/usr/bin/env bash
# Installs what is missing, builds Drenova and starts it.
# Without a display the program runs on Qt's VNC platform: connect a VNC viewer to localhost:5900.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Drenova
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Keine Anzeige gefunden: Drenova läuft auf der VNC-Plattform."
  echo "Mit einem VNC-Viewer verbinden: localhost:5900"
  exec env QT_QPA_PLATFORM="vnc:size=1600x1000:port=5900" build/bin/Drenova "$@"
fi
exec build/bin/Drenova "$@"
