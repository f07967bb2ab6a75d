#!/usr/bin/env bash
# Installs, builds and starts the program on the embedded database; the demo
# database is created on first use.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
./build/vorn-db create --demo --if-missing
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop to show the program on: set DISPLAY, or run: xvfb-run $0" >&2
  exit 1
fi
exec ./build/Protocolo.vorlane //OEPMOT
