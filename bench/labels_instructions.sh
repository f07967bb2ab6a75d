#!/usr/bin/env bash
# Labels to PDF as instructions executed (valgrind's callgrind), which unlike
# wall time does not vary with the load of a shared machine: the report
# engine's export against the plain QPdfWriter loop drawing the same texts,
# (and the third sheet's barcodes), each counted inside its own function
# only, for 4,000 numbers on each sheet.
set -euo pipefail
cd "$(dirname "$0")/.."
./build.sh >/dev/null
command -v valgrind >/dev/null || apt-get install -y valgrind >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
count() {
  valgrind --tool=callgrind --callgrind-out-file="$dir/cg" "--toggle-collect=$1" \
    ./build/bench/bench_labels "$2" 4000 2>&1 | sed -n 's/.*Collected : *//p'
}
for sheet in 1 2 3; do
  engine=$(count 'writePdf*' "engine$sheet")
  raw=$(count '*rawLoop*' "raw$sheet")
  awk -v s="$sheet" -v e="$engine" -v r="$raw" 'BEGIN {
    printf "sheet %s, 4,000 numbers to PDF (millions of instructions): engine %.0f, plain loop %.0f, engine speed %.2fx of the loop\n",
      s, e / 1e6, r / 1e6, r / e
  }'
done
