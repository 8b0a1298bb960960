#!/usr/bin/env bash
# A key stops the engine's speech: the directory test program in a real
# window (Xvfb, the SDL backend, keys from xdotool), speaking through the
# engine over the test synthesizer with 4 s of sound for every text, played
# in real time. A key pressed while the listing is spoken ends it at once:
# the remaining texts are dropped and the program ends, where the listing
# alone would take 20 s.
set -euo pipefail
. "$(dirname "$0")/../support/comum.sh"
build=$BUILD
tmp=$TMP
for ferramenta in Xvfb xdotool; do
    command -v "$ferramenta" >/dev/null || { echo "missing $ferramenta (scripts/setup.sh installs it)"; exit 1; }
done
XVFB=""
programa=""
limpeza_extra() {
    [ -n "$programa" ] && kill "$programa" 2>/dev/null || true
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
    [ -n "$XVFB" ] && wait "$XVFB" 2>/dev/null || true
}
iniciaXvfb

# The engine was handed its n-th text (each starts with a reset of the synthesizer).
entregues() {
    local n
    n=$(grep -c '^reset$' "$tmp/chamadas" 2>/dev/null) || n=0
    [ "$n" -ge "$1" ]
}

mkdir -p "$tmp/windows" "$tmp/arvore/a" "$tmp/arvore/b" "$tmp/arvore/c" "$tmp/arvore/d"
sed -e 's/^SAPI=.*/SAPI=S/' -e 's/^TIPOSAPI=.*/TIPOSAPI=3/' "$build/root/windows/TEVILA.INI" \
    >"$tmp/windows/TEVILA.INI"
# In the sanitizer build the X, D-Bus and font libraries leave allocations
# behind at exit that are not ours; memory errors are still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
TEVILA_VIDEO=sdl TEVILA_AUDIO=null:realtime TEVILA_TRANSCRIPT="$tmp/transcricao" TEVILA_WINDIR="$tmp/windows" \
    TEVILA_MBROLA_LIB="$build/teste/libtevila_mbrola_teste.so" TEVILA_MBROLA_TESTE_AMOSTRAS=64000 TEVILA_MBROLA_TESTE_REGISTRO="$tmp/chamadas" \
    "$build/bin/testesubdirs" >"$tmp/saida" 2>"$tmp/erros" &
programa=$!
# The prompt is spoken: typing now cuts it short.
espera entregues 2
janela=$(xdotool search --sync --name testesubdirs | head -n 1)
xdotool windowfocus --sync "$janela"
xdotool type --delay 20 "$tmp/arvore"
xdotool key Return
# The count, then "Listagem da estrutura do diretório", which is playing.
espera entregues 4
sleep 0.5
xdotool key x
antes=$(date +%s%N)
for _ in $(seq 100); do kill -0 "$programa" 2>/dev/null || break; sleep 0.1; done
depois=$(date +%s%N)
if kill -0 "$programa" 2>/dev/null; then echo "FALHOU: the key did not stop the listing"; exit 1; fi
status=0
wait "$programa" || status=$?
programa=""
confere "status" 0 "$status"
confere "ended soon after the key" yes "$([ $(((depois - antes) / 1000000)) -lt 4000 ] && echo yes || echo no)"
confere "nothing more was spoken after the key" 4 "$(grep -c '^reset$' "$tmp/chamadas" || true)"
confere "the program went through every text" 9 "$(grep -c '^fala: ' "$tmp/transcricao" || true)"
[ "$falhas" = 0 ] || cat "$tmp/erros"
fim motor_tecla
