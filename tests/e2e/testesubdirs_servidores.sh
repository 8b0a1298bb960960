#!/usr/bin/env bash
# The directory test program speaking through each speech server (types 4,
# 54 on libespeak-ng, 5 on a private speech-dispatcher), typed into from a
# pipe: the listing goes to the server, a key during it silences it, and a
# server killed during it leaves the rest to the recorded voice.
set -euo pipefail
source "$(dirname "$0")/../support/comum.sh"
source "$(dirname "$0")/../support/speechd_privado.sh"
build=$BUILD
tmp=$TMP
programa="$build/bin/testesubdirs"
pid_tmux=
limpeza_extra() {
    [ -n "$pid_tmux" ] && kill "$pid_tmux" 2>/dev/null
    termina_speechd "$tmp/sd" 2>/dev/null || true
}

mkdir -p "$tmp/win"
configura() {  # server type
    sed -e 's/^SAPI=.*/SAPI=S/' -e "s/^TIPOSAPI=.*/TIPOSAPI=$1/" "$build/root/windows/TEVILA.INI" \
        >"$tmp/win/TEVILA.INI"
}

# Runs the program with the audio backend $1, typing the path $2 and, after
# $3 seconds (none when empty), the key x. Sets $status and $duracao (ms).
roda() {
    rm -f "$tmp/transcricao"
    local inicio=$(date +%s%N)
    set +e
    {
        printf '%s\n' "$2"
        if [ -n "$3" ]; then sleep "$3"; printf 'x'; fi
    } | TEVILA_WINDIR="$tmp/win" TEVILA_VIDEO=headless TEVILA_AUDIO="$1" \
        TEVILA_TRANSCRIPT="$tmp/transcricao" timeout 120 "$programa" >"$tmp/saida" 2>"$tmp/erros" &
    pid_programa=$!
    if [ -n "${acao:-}" ]; then eval "$acao"; fi
    wait "$pid_programa"
    status=$?
    set -e
    duracao=$((($(date +%s%N) - inicio) / 1000000))
}
falado() { sed -n 's/^fala: //p' "$tmp/transcricao"; }
imagens() { grep -c '^img: ' "$tmp/transcricao" || true; }

mkdir -p "$tmp/arvore/um/dentro" "$tmp/arvore/dois ção"
for i in $(seq -w 1 25); do mkdir -p "$tmp/longa/subdiretório de número $i"; done
esperado="Teste da unit subdirs
Informe um diretório:
Função retornou com 4 diretórios
Listagem da estrutura do diretório
$tmp/arvore"

# Every server speaks the whole listing; none of it is recorded sound.
mkdir -p "$tmp/sd"
inicia_speechd "$tmp/sd" >/dev/null || { echo "FALHOU: the private speech-dispatcher did not start"; exit 1; }
for tipo in 4 54 5; do
    configura "$tipo"
    roda null "$tmp/arvore" ""
    [ "$status" = 0 ] || falha "type $tipo: status $status: $(cat "$tmp/erros")"
    [ "$(falado | head -n 5)" = "$esperado" ] || falha "type $tipo: said $(falado)"
    [ "$(falado | wc -l)" = 8 ] || falha "type $tipo: $(falado | wc -l) texts"
    [ "$(imagens)" = 0 ] || falha "type $tipo: $(imagens) recorded sounds"
done

# The server's sound reaches the sound layer: type 4 into the file backend.
configura 4
mkdir -p "$tmp/som"
roda "file:$tmp/som" "$tmp/arvore" ""
bytes=$(python3 - "$tmp/som" <<'PY'
import os, sys
print(max([os.path.getsize(os.path.join(sys.argv[1], n)) for n in os.listdir(sys.argv[1])] or [0]))
PY
)
# Eight texts of 22050 Hz 16-bit speech: far more than a second of it.
[ "$bytes" -gt 200000 ] || falha "type 4 into files: the largest file has $bytes bytes"

# A key during a long listing silences it: the program ends long before the
# listing's speaking time (more than 40 s). Keys that come while the program
# is not reading a line need a terminal: it runs inside a private tmux.
sock="tevila-servidores-$$"
tmux -L "$sock" new-session -d -x 100 -y 30 -s base "sleep 600"
pid_tmux=$(tmux -L "$sock" display-message -p '#{pid}')
com_tecla() {  # type, audio backend
    rm -f "$tmp/rc" "$tmp/transcricao"
    tmux -L "$sock" new-window -t base -n "tipo$1" \
        "env TEVILA_WINDIR='$tmp/win' TEVILA_VIDEO=terminal TEVILA_AUDIO=$2 TEVILA_TRANSCRIPT='$tmp/transcricao' \
         PULSE_SERVER='${PULSE_SERVER:-}' SPEECHD_ADDRESS='${SPEECHD_ADDRESS:-}' HOME='$HOME' \
         timeout --foreground 120 '$programa' 2>/dev/null; echo \$? > '$tmp/rc'"
    local i
    for i in $(seq 100); do grep -q "Informe" "$tmp/transcricao" 2>/dev/null && break; sleep 0.1; done
    tmux -L "$sock" send-keys -t "base:tipo$1" -l "$tmp/longa"
    tmux -L "$sock" send-keys -t "base:tipo$1" Enter
    for i in $(seq 100); do grep -q "^fala: $tmp/longa/" "$tmp/transcricao" 2>/dev/null && break; sleep 0.1; done
    local inicio=$(date +%s%N)
    tmux -L "$sock" send-keys -t "base:tipo$1" -l x
    for i in $(seq 1200); do [ -s "$tmp/rc" ] && break; sleep 0.1; done
    duracao=$((($(date +%s%N) - inicio) / 1000000))
    status=$(cat "$tmp/rc" 2>/dev/null || echo none)
}
for tipo in 4 54 5; do
    configura "$tipo"
    audio=null:realtime
    [ "$tipo" = 5 ] && audio=null  # the server plays into its own null sink
    com_tecla "$tipo" "$audio"
    [ "$status" = 0 ] || falha "type $tipo with a key: status $status"
    [ "$duracao" -lt 5000 ] || falha "type $tipo: a key did not silence the listing (${duracao} ms)"
    [ "$(imagens)" = 0 ] || falha "type $tipo with a key: recorded sounds"
done

# The server killed during the listing: said once, then the recorded voice.
configura 5
acao='sleep 6; kill -9 "$(cat "$tmp/sd/speechd.pid")"'
roda null "$tmp/longa" ""
acao=
[ "$status" = 0 ] || falha "killed server: status $status: $(cat "$tmp/erros")"
aviso="O servidor de fala parou. Continuo com a voz gravada."
[ "$(falado | grep -cx "$aviso")" = 1 ] || falha "killed server: the notice was said $(falado | grep -cx "$aviso") times"
depois=$(sed -n "/^fala: $aviso\$/,\$p" "$tmp/transcricao")
[ "$(printf '%s\n' "$depois" | grep -c '^img: ')" -gt 20 ] || falha "killed server: the rest was not in the recorded voice"
for d in "$tmp"/longa/*; do
    falado | grep -qxF "$d" || falha "killed server: $d was never said"
done

fim testesubdirs_servidores
