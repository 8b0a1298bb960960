#!/usr/bin/env bash
# The directory test program in a real window: an X server of its own
# (Xvfb), the SDL window backend, the directory typed with real key events
# (xdotool), a typing mistake corrected with Backspace, then Enter. Checks
# what was said and a screenshot taken before Enter: the typed text, and
# nothing else, is on the window.
set -euo pipefail
build=$(cd "$1" && pwd)
for ferramenta in Xvfb xdotool import convert; do
    command -v "$ferramenta" >/dev/null || { echo "missing $ferramenta (scripts/setup.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
xvfb=""
programa=""
encerra() {
    [ -n "$programa" ] && kill "$programa" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap encerra EXIT

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"

# Polls (up to 20 s) until the command succeeds.
espera() {
    for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
    echo "timed out: $*"
    return 1
}
falou() { grep -qxF "fala: $1" "$tmp/transcricao" 2>/dev/null; }
sons() { grep -c '^wav: ' "$tmp/transcricao" 2>/dev/null || true; }
ouviu() { [ "$(sons)" -ge "$1" ]; }

mkdir -p "$tmp/arvore/um" "$tmp/arvore/dois"
# In the sanitizer build the X, D-Bus and font libraries leave allocations
# behind at exit that are not ours; memory errors are still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
TEVILA_VIDEO=sdl TEVILA_AUDIO=null TEVILA_TRANSCRIPT="$tmp/transcricao" \
    "$build/bin/testesubdirs" >"$tmp/saida" 2>"$tmp/erros" &
programa=$!
espera falou "Informe um diretório:"
janela=$(xdotool search --sync --name testesubdirs | head -n 1)
xdotool windowfocus --sync "$janela"

digitado="$tmp/arvore"
antes=$(sons)
xdotool type --delay 20 "${digitado}x"
xdotool key BackSpace
# Each key is echoed, the Backspace with the deletion sound and the x.
espera ouviu $((antes + ${#digitado} + 3))
import -window "$janela" "$tmp/tela.png"
xdotool key Return
for _ in $(seq 200); do kill -0 "$programa" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$programa" 2>/dev/null; then echo "FALHOU: the program did not end"; exit 1; fi
status=0
wait "$programa" || status=$?
programa=""

falhas=0
falado=$(sed -n 's/^fala: //p' "$tmp/transcricao")
esperado="Teste da unit subdirs
Informe um diretório:
Função retornou com 3 diretórios
Listagem da estrutura do diretório
$digitado"
if [ "$(printf '%s\n' "$falado" | head -n 5)" != "$esperado" ] ||
   [ "$(printf '%s\n' "$falado" | tail -n +6 | sort)" != "$(printf '%s\n' "$digitado/dois" "$digitado/um")" ]; then
    echo "FALHOU: what was said"; printf '%s\n' "$falado"; falhas=1
fi
[ "$status" = 0 ] || { echo "FALHOU: exit status $status"; cat "$tmp/erros"; falhas=1; }
if ! grep -q '_DEL\.wav$' "$tmp/transcricao"; then echo "FALHOU: Backspace was not heard"; falhas=1; fi

# The screenshot: everything that is not background lies on the first text
# line and spans the typed characters and the caret after them (the font's
# advance may be a little wider than the grid cell).
read -r largura altura < <(convert "$tmp/tela.png" -format '%w %h\n' info:)
celula=$((largura / 80)); linha=$((altura / 25))
read -r w h x y < <(convert "$tmp/tela.png" -fuzz 10% -trim -format '%w %h %X %Y\n' info: | tr -d '+')
if [ $((y + h)) -gt "$linha" ] || [ "$x" -gt "$celula" ]; then
    echo "FALHOU: something outside the first line's start: ${w}x${h}+$x+$y, cell ${celula}x$linha"; falhas=1
fi
if [ $((x + w)) -lt $(((${#digitado} - 1) * celula)) ] || [ $((x + w)) -gt $(((${#digitado} + 2) * celula * 9 / 8)) ]; then
    echo "FALHOU: the picture is not the ${#digitado} typed characters: ${w}x${h}+$x+$y, cell ${celula}x$linha"; falhas=1
fi
[ "$falhas" = 0 ] && echo ok || { cp "$tmp/tela.png" "${TMPDIR:-/tmp}/testesubdirs_janela_falhou.png"; exit 1; }
