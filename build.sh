#!/usr/bin/env bash
# Installs what the project needs (Debian 12, as root) and builds it in build/.
# The environment may choose another build: VORN_BUILD_DIR (build),
# VORN_BUILD_TYPE (RelWithDebInfo), VORN_WERROR=ON (warnings are errors),
# VORN_SANITIZE=ON (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")"
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  need="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
        libsqlite3-dev sqlite3 libpq-dev postgresql xvfb xauth x11-utils poppler-utils fonts-liberation
        librsvg2-bin desktop-file-utils dpkg-dev qt6-translations-l10n locales
        cups printer-driver-cups-pdf libzint-dev zbar-tools xdotool dbus-daemon qt6-charts-dev"
  missing=$(for p in $need; do dpkg -s "$p" >/dev/null 2>&1 || echo "$p"; done)
  if [ -n "$missing" ]; then
    apt-get update -q >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -q $missing >/dev/null
  fi
  # The tests also run the program as a Brazilian workstation would.
  locale -a | grep -qx 'pt_BR.utf8' || localedef -i pt_BR -c -f UTF-8 pt_BR.UTF-8
fi
build=${VORN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VORN_BUILD_TYPE:-RelWithDebInfo}" \
  -DVORN_WERROR="${VORN_WERROR:-OFF}" -DVORN_SANITIZE="${VORN_SANITIZE:-OFF}" >/dev/null
cmake --build "$build"
