#!/usr/bin/env bash
# Builds and runs the benchmarks; PostgreSQL figures come from a throwaway
# server that this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
./build.sh >/dev/null
./build/bench/bench_startup 31
bench/startup_instructions.sh
./build/bench/bench_chart 5
bench/chart_instructions.sh
./build/bench/bench_labels 5
bench/labels_instructions.sh
eval "$(tests/pg-server.sh start)"
trap 'tests/pg-server.sh stop "$VORN_PG_DIR"' EXIT
# Each benchmark's database as "vorn-db create" makes one: texts by code point.
createdb() { command createdb -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" -E UTF8 --lc-collate=C -T template0 "$1"; }
createdb vorn_bench
PGDATABASE=vorn_bench ./build/bench/bench_open
createdb vorn_bench_pesquisa
PGDATABASE=vorn_bench_pesquisa ./build/bench/bench_pesquisa
./build/bench/bench_registry
createdb vorn_bench_routing
PGDATABASE=vorn_bench_routing ./build/bench/bench_routing
createdb vorn_bench_cadprocessos
PGDATABASE=vorn_bench_cadprocessos ./build/bench/bench_cadprocessos
createdb vorn_bench_picker
PGDATABASE=vorn_bench_picker ./build/bench/bench_picker
createdb vorn_bench_fila
PGDATABASE=vorn_bench_fila ./build/bench/bench_fila
createdb vorn_bench_viagens
PGDATABASE=vorn_bench_viagens ./build/bench/bench_viagens
