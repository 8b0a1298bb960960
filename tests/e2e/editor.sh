#!/usr/bin/env bash
# A scripted session of the line editor in the directory test program, keys
# from a pipe into the headless window (a 0 byte and a code make an extended
# key, as in the key buffer): typing, moving, deleting, the echo switch, word
# moves and reading, the cursor position. Checks what the user heard, in
# order, the text that reached the program and what the window shows.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/sub"

ecos() {  # the character sound of each byte of $1
    local s=$1 i
    for ((i = 0; i < ${#s}; i++)); do printf '_%d\n' "'${s:i:1}"; done
}

digitado="$tmp/xsu"
teclas="$digitado"'\013'          # Ctrl+K: the cursor position
teclas+='\0K\0K\0K'               # Left three times, onto the x
teclas+='\0S'                     # Delete the x
teclas+='\0>\0Ob\0>'              # echo off, End, b unheard, echo on
teclas+='x\b'                     # x and Backspace
teclas+='\0s\0;\013'              # Ctrl+Left, F1 reads "sub", Ctrl+K
teclas+='\r'

printf "$teclas" | TEVILA_VIDEO=headless TEVILA_AUDIO=null TEVILA_TRANSCRIPT="$tmp/transcricao" \
    timeout 60 "$build/bin/testesubdirs" >"$tmp/saida"

# What was heard while editing: texts and sound files (their names), from
# the prompt to the result; the sound images of the texts are left out.
ouvido=$(sed -n '/^fala: Informe um diretório:$/,/^fala: Função/p' "$tmp/transcricao" |
    sed -e '1d;$d' -e '/^img: [0-9]*$/{/^img: 300$/!d}' -e 's/^img: 300$/clique/' \
        -e 's/^wav: .*[\\/]\(.*\)\.wav$/\1/')
esperado=$(
    echo _58  # the colon that ends the prompt
    ecos "$digitado"
    echo "fala: $((${#digitado} + 1))"
    ecos "usx"
    echo _DEL; ecos x
    echo _FALDLG; echo _FALACI
    ecos x; echo _DEL; ecos x
    echo clique
    echo "fala: sub"
    echo "fala: $((${#tmp} + 5))"
)
falhas=0
if [ "$ouvido" != "$esperado" ]; then
    echo "FALHOU: what was heard"; diff <(echo "$esperado") <(echo "$ouvido") || true
    falhas=1
fi
resultado=$(sed -n 's/^fala: //p' "$tmp/transcricao" | tail -n 2)
if [ "$resultado" != $'Função retornou com 1 diretórios\nNenhum subdiretório foi encontrado.' ]; then
    echo "FALHOU: the edited text is not the directory"; echo "$resultado"; falhas=1
fi
if [ "$(cat "$tmp/saida")" != "$tmp/sub" ]; then
    echo "FALHOU: the window shows"; cat "$tmp/saida"; falhas=1
fi
[ "$falhas" = 0 ] && echo ok || exit 1
