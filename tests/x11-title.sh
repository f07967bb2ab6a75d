#!/usr/bin/env bash
# The login window's title as an X11 desktop shows it: exactly its caption,
# with nothing appended. Runs the built program on a virtual X server.
#   tests/x11-title.sh PROTOCOLO VORN-DB
set -euo pipefail
program=$1 admin=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
: >"$dir/empty.ini"
"$admin" create --demo --backend sqlite --file "$dir/vorn.sqlite" >/dev/null 2>&1
export VORN_CONFIG="$dir/empty.ini" VORN_DB_BACKEND=sqlite VORN_DB_FILE="$dir/vorn.sqlite" QT_QPA_PLATFORM=xcb
title=$(xvfb-run -a sh -c '
  "$0" //OEPMOT & program=$!
  # Waits for the window to be mapped, then ends the program.
  for _ in $(seq 300); do
    line=$(xwininfo -root -tree | grep "Controle de Acesso" || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  kill "$program"
  echo "$line"' "$program" 2>/dev/null)
echo "window: $title"
case "$title" in
*'"Controle de Acesso de Sistemas":'*) exit 0 ;;
*) echo "the title is not exactly the caption" >&2; exit 1 ;;
esac
