#!/usr/bin/env bash
# The terminal window inside tmux: typed text is drawn, the usual xterm key
# sequences arrive as PC-console key bytes, and the terminal is given back as
# it was after a normal end and after SIGTERM.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
sock="tevila-$$"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
: > "$tmp/TEVILA.INI"

fail() { echo "FAIL: $*"; echo "--- log"; cat "$tmp/log" 2>/dev/null; echo "--- pane"; cat "$tmp/pane" 2>/dev/null; exit 1; }
lines() {
  for _ in $(seq 200); do
    [ "$( { wc -l < "$tmp/log"; } 2>/dev/null || echo 0)" -ge "$1" ] && return 0
    sleep 0.05
  done
  fail "expected $1 log lines"
}
waitfile() {
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.05; done
  fail "no $1"
}
# Runs the demo in a fresh tmux window; afterwards the terminal settings are
# saved in $tmp/stty.
start() {
  rm -f "$tmp/log" "$tmp/stty" "$tmp/pid"
  tmux -L "$sock" new-session -d -x 100 -y 30 -s "$1" \
    "stty -a > $tmp/stty.antes; echo \$\$ > $tmp/pid; TEVILA_VIDEO=terminal TEVILA_AUDIO=null TEVILA_WINDIR=$tmp $build/bin/demo $tmp/log 2>/dev/null; echo \$? > $tmp/rc; stty -a > $tmp/stty; sleep 60"
  lines 1
}
same_tty() {
  waitfile "$tmp/stty"
  diff "$tmp/stty.antes" "$tmp/stty" > /dev/null || fail "terminal settings not restored: $(diff "$tmp/stty.antes" "$tmp/stty")"
}

start um
n=1
expected=(pronto)
step() {  # step "tmux keys..." expected lines...
  local keys=$1; shift
  # shellcheck disable=SC2086
  tmux -L "$sock" send-keys -t um $keys
  n=$((n + $#))
  lines "$n"
  for want in "$@"; do expected+=("$want"); done
}
step "-l abç" "tecla 97" "tecla 98" "tecla 231"
step "F1" "tecla 0 59"
step "F12" "tecla 0 70"
step "C-F5" "tecla 0 98"
step "Up" "tecla 0 72"
step "C-Left" "tecla 0 115"
step "Home End PPage NPage" "tecla 0 71" "tecla 0 79" "tecla 0 73" "tecla 0 81"
step "IC DC" "tecla 0 82" "tecla 0 83"
step "C-c" "tecla 3"
step "Enter" "tecla 13"
step "BSpace" "tecla 8"
step "M-C-a" "tecla 0 30"
# The second keys for what never arrives here: Ctrl+T for the telephone
# tones (Ctrl+\ is Ctrl+Break) and Shift added to screen review's Alt+Ctrl+F9.
step "C-t" "tecla 20"
step "C-M-S-F9" "tecla 0 102"
step "-l xyz" "tecla 120" "tecla 121" "tecla 122"
sleep 0.2
tmux -L "$sock" capture-pane -p -t um > "$tmp/pane"
grep -q '^abç\[59\]\[70\]\[98\]\[72\]\[115\]\[71\]\[79\]\[73\]\[81\]\[82\]\[83\]^C$' "$tmp/pane" || fail "line 1 not drawn"
grep -q '^\[30\]^T\[102\]xyz$' "$tmp/pane" || fail "line 2 not drawn"
tmux -L "$sock" send-keys -t um Escape
expected+=(fim)
same_tty
[ "$(cat "$tmp/rc")" = 0 ] || fail "exit code $(cat "$tmp/rc")"
diff <(printf '%s\n' "${expected[@]}") "$tmp/log" || fail "key bytes differ"

# Ctrl+\ stands for Ctrl+Break: exit code 255, terminal restored.
start dois
tmux -L "$sock" send-keys -t dois 'C-\'
same_tty
[ "$(cat "$tmp/rc")" = 255 ] || fail "Ctrl+Break exit code $(cat "$tmp/rc")"

# Stopped (SIGTSTP) under a shell with job control, the terminal is the
# shell's again, as it was; after fg (SIGCONT) the program takes raw mode
# back, draws its whole window again over what the shell wrote, and keys
# still arrive.
rm -f "$tmp/log"
tmux -L "$sock" new-session -d -x 100 -y 30 -s quatro "env -i PATH=$PATH HOME=$tmp HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile --noediting -i"
tty=$(tmux -L "$sock" display -p -t quatro '#{pane_tty}')
sleep 0.3
stty -F "$tty" -a > "$tmp/stty.antes"
tmux -L "$sock" send-keys -t quatro "TEVILA_VIDEO=terminal TEVILA_AUDIO=null TEVILA_WINDIR=$tmp $build/bin/demo $tmp/log 2>/dev/null" Enter
lines 1
tmux -L "$sock" send-keys -t quatro -l "pq"
lines 3
demo=$(pgrep -f "^$build/bin/demo $tmp/log")
kill -TSTP "$demo"
for _ in $(seq 100); do [ "$(ps -o stat= -p "$demo" | cut -c1)" = T ] && break; sleep 0.05; done
[ "$(ps -o stat= -p "$demo" | cut -c1)" = T ] || fail "not stopped by SIGTSTP"
sleep 0.2
stty -F "$tty" -a > "$tmp/stty"
same_tty
tmux -L "$sock" send-keys -t quatro "fg" Enter
for _ in $(seq 100); do stty -F "$tty" -a | grep -q -- '-icanon' && break; sleep 0.05; done
sleep 0.3
stty -F "$tty" -a | grep -q -- '-icanon' || fail "raw mode not taken back after fg"
stty -F "$tty" -a | grep -q -- '-echo ' || fail "echo still on after fg"
tmux -L "$sock" capture-pane -p -t quatro > "$tmp/pane"
grep -q '^pq$' "$tmp/pane" || fail "window not drawn again after fg"
grep -q 'Stopped\|fg' "$tmp/pane" && fail "the shell's text left on the window"
tmux -L "$sock" send-keys -t quatro -l "r"
lines 4
[ "$(tail -n 1 "$tmp/log")" = "tecla 114" ] || fail "no key after fg"
tmux -L "$sock" send-keys -t quatro Escape
lines 5
for _ in $(seq 100); do kill -0 "$demo" 2>/dev/null || break; sleep 0.05; done
kill -0 "$demo" 2>/dev/null && fail "no end after fg and Escape"

# Killed by a signal: the terminal is restored too.
start tres
kill -TERM "$(pgrep -P "$(cat "$tmp/pid")")"
same_tty
[ "$(cat "$tmp/rc")" = 143 ] || fail "SIGTERM exit code $(cat "$tmp/rc")"
echo ok
