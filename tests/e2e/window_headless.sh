#!/usr/bin/env bash
# The headless window from a pipe: typed lines come back on standard output,
# UTF-8 in and out, end of input closes the window with exit code 0.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: > "$tmp/TEVILA.INI"
export TEVILA_WINDIR="$tmp" TEVILA_AUDIO=null
unset DISPLAY WAYLAND_DISPLAY TEVILA_VIDEO
# No display and no terminal: headless is chosen by itself.
set +e
printf 'abc\r\nFunção\n\xe9\nxy' | "$build/bin/demo" > "$tmp/out" 2>/dev/null
rc=$?
set -e
[ "$rc" = 0 ] || { echo "FAIL: exit code $rc"; exit 1; }
printf 'abc\nFunção\né\nxy\n' | diff - "$tmp/out" || { echo "FAIL: output differs"; exit 1; }
# Escape ends it at once, whatever follows.
printf 'q\033zzz\n' | TEVILA_VIDEO=headless "$build/bin/demo" > "$tmp/out2" 2>/dev/null
printf 'q\n' | diff - "$tmp/out2" || { echo "FAIL: Escape"; exit 1; }
# A backend that cannot open here falls through to the next one.
for video in sdl terminal; do
  printf 'ok\n' | TEVILA_VIDEO=$video "$build/bin/demo" > "$tmp/out3" 2>/dev/null
  printf 'ok\n' | diff - "$tmp/out3" || { echo "FAIL: TEVILA_VIDEO=$video without display or terminal"; exit 1; }
done
echo ok
