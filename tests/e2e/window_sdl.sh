#!/usr/bin/env bash
# The SDL window under Xvfb: keys sent with xdotool reach the program as the
# key bytes of a PC console, typed text is painted, the magnifier enlarges the
# picture while the right button is down, Escape closes with exit code 0.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
# Xvfb picks a free display itself, so tests running at once never share one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
prog=
cleanup() {
  [ -n "$prog" ] && kill "$prog" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$tmp/display")" TEVILA_VIDEO=sdl TEVILA_AUDIO=null TEVILA_WINDIR="$tmp"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
: > "$tmp/TEVILA.INI"
# In sanitizer builds: libdbus, which SDL starts for the desktop session,
# keeps memory that only the process's end gives back, and its stacks cannot
# be told apart for a suppression; memory errors are still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() { echo "FAIL: $*"; echo "--- log"; cat "$tmp/log" 2>/dev/null; exit 1; }
# Waits until the log has n lines (generously: the machine may be busy).
lines() {
  for _ in $(seq 600); do
    [ "$( { wc -l < "$tmp/log"; } 2>/dev/null || echo 0)" -ge "$1" ] && return 0
    sleep 0.05
  done
  fail "expected $1 log lines"
}
shot() { import -window root "$tmp/$1.png"; }
same() { [ "$(compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 || true)" = 0 ]; }
# A screenshot once the picture has stopped changing.
steady() {
  shot "$1"
  for _ in $(seq 40); do
    sleep 0.25
    shot "$1.next"
    same "$1" "$1.next" && return 0
    mv "$tmp/$1.next.png" "$tmp/$1.png"
  done
  fail "the picture keeps changing"
}
# A screenshot once it differs from (or equals) the one named.
until_shot() {  # until_shot differs|equals REF NAME
  for _ in $(seq 40); do
    shot "$3"
    if same "$2" "$3"; then [ "$1" = equals ] && return 0; else [ "$1" = differs ] && return 0; fi
    sleep 0.25
  done
  fail "picture $3 never $1 from $2"
}
mean() { convert "$tmp/$1.png" -crop 600x45+0+0 -format '%[fx:mean]' info:; }

"$build/bin/demo" "$tmp/log" 2>/dev/null &
prog=$!
lines 1
wid=$(xdotool search --sync --class TvWinCrt | head -1)
[ "$(xdotool getwindowname "$wid")" = "$(realpath "$build/bin/demo")" ] || fail "title is not the program's path"
xdotool windowfocus --sync "$wid"
shot vazio

n=1
step() {  # step "xdotool args" expected lines...
  local cmd=$1; shift
  # shellcheck disable=SC2086
  xdotool $cmd
  n=$((n + $#))
  lines "$n"
  for want in "$@"; do expected+=("$want"); done
}
expected=(pronto)
step "type ab" "tecla 97" "tecla 98"
step "key ctrl+c" "tecla 3"
step "key F1" "tecla 0 59"
step "key ctrl+F9" "tecla 0 102"
step "key shift+Insert" "tecla 0 254"
step "key ctrl+BackSpace" "tecla 127"
step "key ctrl+Return" "tecla 10"
step "key alt+a ctrl+alt+a" "tecla 0 30"
step "key alt+Left" "tecla 0 75"
step "key ctrl+Delete" "tecla 0 83"
# Ctrl+\ (telephone tones) and its second key Ctrl+T; screen review's
# Alt+Ctrl+F9 with Shift, since the desktop keeps Ctrl+Alt+F9.
step "key ctrl+backslash" "tecla 28"
step "key ctrl+t" "tecla 20"
step "key ctrl+alt+shift+F9" "tecla 0 102"
# xdotool maps a spare key code for a character without a key and maps it
# back right after; a busy client may look the key up after that and get
# nothing. So the character is typed until it arrives, and repeats that
# arrive late are folded when the log is compared.
sleep 1
n=$((n + 1))
for _ in $(seq 10); do
  xdotool type ç
  for _ in $(seq 60); do grep -qx "tecla 231" "$tmp/log" && break 2; sleep 0.05; done
done
lines "$n"
expected+=("tecla 231")
# The Braille mode keys: Ctrl+Alt+F11/F12 never reach a window under X,
# with Shift added they do.
# The new mode holds once its two tones (400 ms) have sounded.
xdotool key ctrl+alt+shift+F11
sleep 1.5
step "keydown f keydown d keyup f keyup d" "tecla 98" "modo Braille 1"
step "key g" "tecla 32"
xdotool key ctrl+alt+shift+F12
sleep 1.5
step "type MMMMMMMM" "tecla 77" "modo Braille 0" "tecla 77" "tecla 77" "tecla 77" "tecla 77" "tecla 77" "tecla 77" "tecla 77"
steady escrito
awk -v a="$(mean vazio)" -v b="$(mean escrito)" 'BEGIN { exit !(b > a + 0.02) }' || fail "typed text not painted"

xdotool mousemove --window "$wid" 200 20 mousedown 3
until_shot differs escrito lupa
xdotool mouseup 3
until_shot equals escrito depois

xdotool key Escape
set +e
wait "$prog"
rc=$?
set -e
prog=
expected+=(fim)
[ "$rc" = 0 ] || fail "exit code $rc"
fold() { awk '!($0 == "tecla 231" && anterior == $0) { print } { anterior = $0 }' "$1"; }
diff <(printf '%s\n' "${expected[@]}") <(fold "$tmp/log") || fail "key bytes differ"

# Ctrl+Break ends the program with exit code 255.
"$build/bin/demo" "$tmp/log" 2>/dev/null &
prog=$!
lines 1
wid=$(xdotool search --sync --class TvWinCrt | head -1)
xdotool windowfocus --sync "$wid" key ctrl+g ctrl+Pause
set +e
wait "$prog"
rc=$?
set -e
prog=
[ "$rc" = 255 ] || fail "Ctrl+Break exit code $rc"

# Scrolling by copying the picture (LENTO=S) must show what repainting shows.
for lento in S N; do
  printf '[VIDEO]\r\nLENTO=%s\r\nALTURALETRA=16\r\n' "$lento" > "$tmp/TEVILA.INI"
  rm -f "$tmp/log"
  "$build/bin/demo" "$tmp/log" 2>/dev/null &
  prog=$!
  lines 1
  wid=$(xdotool search --sync --class TvWinCrt | head -1)
  xdotool windowfocus --sync "$wid"
  # 58 key bytes: all fit in the key buffer at once.
  # shellcheck disable=SC2046
  xdotool key $(for l in a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3; do echo "$l Return"; done)
  lines $((1 + 29 * 2))
  steady "rolado$lento"
  xdotool key Escape
  wait "$prog" || true
  prog=
done
same roladoS roladoN || fail "scrolling by copy differs"

# Letters too large for the screen: the cells shrink so that the window
# fits the screen and shows all 80 columns and 25 rows whole.
printf '[VIDEO]\r\nLARGURALETRA=18\r\nALTURALETRA=48\r\n' > "$tmp/TEVILA.INI"
rm -f "$tmp/log"
"$build/bin/demo" "$tmp/log" 2>/dev/null &
prog=$!
lines 1
wid=$(xdotool search --sync --class TvWinCrt | head -1)
eval "$(xdotool getdisplaygeometry --shell | sed 's/^/TELA_/')"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -le "$TELA_WIDTH" ] && [ "$HEIGHT" -le "$TELA_HEIGHT" ] || fail "window ${WIDTH}x$HEIGHT on a ${TELA_WIDTH}x$TELA_HEIGHT screen"
[ $((WIDTH % 80)) = 0 ] && [ $((HEIGHT % 25)) = 0 ] || fail "window ${WIDTH}x$HEIGHT cuts the 80x25 grid"
xdotool windowfocus --sync "$wid" key Escape
wait "$prog" || true
prog=
echo ok
