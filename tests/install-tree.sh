#!/usr/bin/env bash
# The installation, as the Debian package lays it out: installs the build into
# a scratch root (DESTDIR, prefix /usr), checks its files and desktop entry,
# creates a demo database with the installed vorn-db and starts the desktop
# entry's command on a virtual X server until the login window shows.
#   tests/install-tree.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
for f in bin/vorlane-protocolo bin/vorn-db libexec/vorn/Protocolo.vorlane; do
  [ -x "$usr/$f" ] || fail "$f is not installed as a program"
done
desktop=$usr/share/applications/vorlane-protocolo.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
icons=$usr/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/vorlane-protocolo.svg" || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/vorlane-protocolo.png
  [ -f "$png" ] || fail "no ${size}px icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$size $size" ] || fail "the ${size}px icon is ${w}x${h}"
done
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "the entry's icon $icon is not installed"
command=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$usr/bin/${command%% *}" ] || fail "the entry's command $command is not installed"
echo "installed: $(cd "$root" && find . -type f | sort | tr '\n' ' ')"

# The admin command finds its schema and demo data from the installed place.
dir=$(mktemp -d)
trap 'rm -rf "$root" "$dir"' EXIT
: >"$dir/empty.ini"
export VORN_CONFIG="$dir/empty.ini" VORN_DB_BACKEND=sqlite VORN_DB_FILE="$dir/vorn.sqlite"
"$usr/bin/vorn-db" create --demo || fail "the installed vorn-db could not create the demo database"

# The entry's command, found on the PATH as a desktop would, reaches the
# login window: the program shows no window at all without its switch.
export PATH="$usr/bin:$PATH" QT_QPA_PLATFORM=xcb
title=$(timeout 120 xvfb-run -a sh -c '
  $0 & program=$!
  for _ in $(seq 600); do
    line=$(xwininfo -root -tree | grep "Controle de Acesso" || true)
    [ -n "$line" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  echo "$line"' "$command" 2>/dev/null) || true
echo "window: $title"
case "$title" in
*'"Controle de Acesso de Sistemas"'*) echo "the desktop entry's command started the program" ;;
*) fail "the desktop entry's command did not reach the login window" ;;
esac
