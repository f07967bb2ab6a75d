#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL server for the tests: a cluster in a
# temporary folder, run by an unprivileged user, reachable only through a
# unix socket in that folder.
#   eval "$(tests/pg-server.sh start)"   exports PGHOST, PGPORT, PGUSER, VORN_PG_DIR
#   tests/pg-server.sh restart "$VORN_PG_DIR"   ends every session, as a server restart does
#   tests/pg-server.sh stop "$VORN_PG_DIR"
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/vorn-pg.XXXXXX)
  [ "$(id -u)" = 0 ] && chown postgres: "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
    "-k $dir -c listen_addresses='' -p 5439 -c fsync=off -c full_page_writes=off -c synchronous_commit=off" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "export PGHOST=$dir PGPORT=5439 PGUSER=postgres VORN_PG_DIR=$dir"
  ;;
restart)
  dir=${2:?folder}
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -m fast restart >/dev/null
  ;;
stop)
  dir=${2:?folder}
  as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start | restart FOLDER | stop FOLDER" >&2
  exit 2
  ;;
esac
