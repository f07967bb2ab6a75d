#!/usr/bin/env bash
# The sector chart's figures of bench_chart as instructions executed
# (valgrind's callgrind), which unlike time do not vary with the load of a
# shared machine: building the chart into the tree view, the tree view's own
# cost of taking the same captions, and the chart window opened, on 5,000 and
# 50,000 sectors.
set -euo pipefail
cd "$(dirname "$0")/.."
./build.sh >/dev/null
command -v valgrind >/dev/null || apt-get install -y valgrind >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
count() {  # kind, function measured, database
  valgrind --tool=callgrind --callgrind-out-file="$dir/cg" --toggle-collect="*$2*" \
    ./build/bench/bench_chart --sample "$1" "$3" 2>&1 | sed -n 's/.*refs: *//p' | tr -d ,
}
declare -A figure
for n in 5000 50000; do
  ./build/bench/bench_chart --create "$n" "$dir/c$n.sqlite"
  figure[build$n]=$(count build constroi "$dir/c$n.sqlite")
  figure[floor$n]=$(count floor preencheIgual "$dir/c$n.sqlite")
  figure[window$n]=$(count window abreJanela "$dir/c$n.sqlite")
done
awk -v b1="${figure[build5000]}" -v b2="${figure[build50000]}" -v f1="${figure[floor5000]}" \
    -v f2="${figure[floor50000]}" -v w1="${figure[window5000]}" -v w2="${figure[window50000]}" 'BEGIN {
  printf "sector chart, instructions (millions)       5,000     50,000   ratio\n"
  printf "  build: read, place, fill view, paint   %8.1f   %8.1f   x%.2f\n", b1 / 1e6, b2 / 1e6, b2 / b1
  printf "  floor: same captions into the view     %8.1f   %8.1f   x%.2f\n", f1 / 1e6, f2 / 1e6, f2 / f1
  printf "  window: create, show, paint            %8.1f   %8.1f   x%.2f\n", w1 / 1e6, w2 / 1e6, w2 / w1
}'
