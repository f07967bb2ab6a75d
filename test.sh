#!/usr/bin/env bash
# Installs, builds and runs the whole test suite on the embedded database and
# on a throwaway PostgreSQL server that this script starts and always stops.
# Takes the build's choices from the environment, as build.sh does.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
eval "$(tests/pg-server.sh start)"
trap 'tests/pg-server.sh stop "$VORN_PG_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${VORN_BUILD_DIR:-build}" --output-on-failure
