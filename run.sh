#!/usr/bin/env bash
# Installs, builds and runs the program's main job on the embedded database:
# the demo database is created on first use.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
./build/vorn-db create --demo --if-missing
