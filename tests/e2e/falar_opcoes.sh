#!/bin/bash
# falar's options and its ends: -f FILE, "-", -v N (speed 1 says the same
# text longer than speed 5), a key in the terminal stops a long text, and in a
# terminal typed lines are spoken until Ctrl+D.
set -u
. "$(dirname "$0")/../support/comum.sh"
FALAR=$BUILD/bin/falar
sock="tevila-falar-$$"
limpeza_extra() { tmux -L "$sock" kill-server 2>/dev/null || true; }
export TEVILA_VIDEO=headless TEVILA_AUDIO=null
# Waits (at most 10 s) until the file has a line matching the pattern.
espera_linha() {
    for _ in $(seq 200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
    return 1
}

# 1. -f FILE and "-": one fala per line.
printf 'um\ndois\n' >"$TMP/texto"
TEVILA_TRANSCRIPT=$TMP/t1 timeout 60 "$FALAR" -f "$TMP/texto" </dev/null >/dev/null 2>&1 || falha "falar -f"
printf 'tres\n' | TEVILA_TRANSCRIPT=$TMP/t1 timeout 60 "$FALAR" - >/dev/null 2>&1 || falha "falar -"
printf 'fala: um\nfala: dois\nfala: tres\n' | diff - <(grep '^fala: ' "$TMP/t1") >/dev/null ||
    falha "linhas: $(cat "$TMP/t1")"
timeout 20 "$FALAR" -f "$TMP/nao-existe" </dev/null >/dev/null 2>"$TMP/e1"
[ $? -eq 1 ] && grep -q "nao-existe" "$TMP/e1" || falha "arquivo que não existe: $(cat "$TMP/e1")"

# 2. -v: speed 1 lasts longer than speed 5.
amostras() { awk '/^img: /{s += $2} END{print s + 0}' "$1"; }
TEVILA_TRANSCRIPT=$TMP/v1 timeout 60 "$FALAR" -v 1 "Informe um diretório" </dev/null >/dev/null 2>&1
TEVILA_TRANSCRIPT=$TMP/v5 timeout 60 "$FALAR" -v5 "Informe um diretório" </dev/null >/dev/null 2>&1
[ "$(amostras "$TMP/v1")" -gt "$(amostras "$TMP/v5")" ] ||
    falha "velocidade 1 ($(amostras "$TMP/v1")) não é mais longa que a 5 ($(amostras "$TMP/v5"))"

# 3. In a terminal, a key stops a long text and ends the program.
for i in $(seq 200); do echo "linha número $i de um texto muito longo"; done >"$TMP/longo"
tmux -L "$sock" new-session -d -x 100 -y 30 -s longo \
    "TEVILA_VIDEO=terminal TEVILA_AUDIO=null:realtime TEVILA_TRANSCRIPT=$TMP/t3 $FALAR -f $TMP/longo 2>/dev/null; echo \$? > $TMP/rc3; sleep 60"
espera_linha "$TMP/t3" "^fala: linha número 1 " || falha "o texto longo não começou"
tmux -L "$sock" send-keys -t longo x
for _ in $(seq 200); do [ -s "$TMP/rc3" ] && break; sleep 0.05; done
[ "$(cat "$TMP/rc3" 2>/dev/null)" = 0 ] || falha "uma tecla não terminou falar (rc $(cat "$TMP/rc3" 2>/dev/null))"
[ "$(grep -c '^fala: ' "$TMP/t3")" -lt 20 ] || falha "falar seguiu depois da tecla"

# 4. In a terminal without text: each typed line is spoken, Ctrl+D ends.
tmux -L "$sock" new-session -d -x 100 -y 30 -s linhas \
    "TEVILA_VIDEO=terminal TEVILA_TRANSCRIPT=$TMP/t4 $FALAR 2>/dev/null; echo \$? > $TMP/rc4; sleep 60"
sleep 0.5
tmux -L "$sock" send-keys -t linhas -l "oi"
tmux -L "$sock" send-keys -t linhas Enter
espera_linha "$TMP/t4" "^fala: oi$" || falha "a linha digitada não foi falada: $(cat "$TMP/t4" 2>&1)"
tmux -L "$sock" send-keys -t linhas C-d
for _ in $(seq 200); do [ -s "$TMP/rc4" ] && break; sleep 0.05; done
[ "$(cat "$TMP/rc4" 2>/dev/null)" = 0 ] || falha "Ctrl+D não terminou falar"

fim "falar, opções"
