#!/usr/bin/env bash
# Start-up as instructions executed (valgrind's callgrind), which unlike
# wall time does not vary with the load of a shared machine: the minimal Qt
# dialog up to its first paint, the program up to the login window's first
# paint and up to the main window's first paint after a scripted login.
set -euo pipefail
cd "$(dirname "$0")/.."
./build.sh >/dev/null
command -v valgrind >/dev/null || apt-get install -y valgrind >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
./build/vorn-db create --demo --backend sqlite --file "$dir/bench.sqlite" >/dev/null 2>&1
: >"$dir/empty.ini"
export QT_QPA_PLATFORM=offscreen VORN_CONFIG="$dir/empty.ini" VORN_DB_BACKEND=sqlite VORN_DB_FILE="$dir/bench.sqlite"
count() {
  VORN_BENCH_STOP=$1 valgrind --tool=callgrind --callgrind-out-file="$dir/cg" "${@:2}" 2>&1 \
    | sed -n 's/.*refs: *//p' | tr -d ,
}
minimal=$(count shown ./build/bench/startup_minimal)
login=$(count login ./build/bench/Protocolo.startup //OEPMOT)
main=$(count main ./build/bench/Protocolo.startup //OEPMOT)
awk -v m="$minimal" -v l="$login" -v w="$main" 'BEGIN {
  printf "instructions to first paint (millions)\n"
  printf "  minimal Qt dialog shown          %7.1f\n", m / 1e6
  printf "  login window shown               %7.1f   ratio %.2f\n", l / 1e6, l / m
  printf "  main window shown after login    %7.1f   ratio %.2f\n", w / 1e6, w / m
}'
