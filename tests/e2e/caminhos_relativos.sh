#!/bin/bash
# Relative paths in the environment are taken from the folder the program was
# started in, although the walk changes the current directory: the transcript
# and the WAV files land there, never inside the listed tree, and a relative
# TEVILA_ROOT starts the voice.
set -u
. "$(dirname "$0")/../support/comum.sh"

mkdir -p "$TMP/inicio" "$TMP/arvore/a/b" "$TMP/arvore/c"
raiz=$(realpath --relative-to="$TMP/inicio" "$BUILD/root")
(cd "$TMP/inicio" && mkdir sons &&
    TEVILA_VIDEO=headless TEVILA_ROOT=$raiz TEVILA_TRANSCRIPT=transcricao TEVILA_AUDIO=file:sons \
    timeout 60 "$BUILD/bin/testesubdirs" "$TMP/arvore" </dev/null >"$TMP/saida" 2>&1)
rc=$?
[ $rc -eq 0 ] || falha "testesubdirs terminou com $rc: $(cat "$TMP/saida")"
grep -qx "fala: Função retornou com 4 diretórios" "$TMP/inicio/transcricao" 2>/dev/null ||
    falha "transcrição fora do lugar: $(cat "$TMP/inicio/transcricao" 2>&1)"
grep -qx "fala: $TMP/arvore/c" "$TMP/inicio/transcricao" 2>/dev/null || falha "a listagem não chegou à transcrição"
ls "$TMP/inicio/sons/"*.wav >/dev/null 2>&1 || falha "nenhum WAV em inicio/sons"
extras=$(find "$TMP/arvore" -mindepth 1 -not -type d | head -3)
[ -z "$extras" ] || falha "arquivos escritos dentro da árvore listada: $extras"

fim "caminhos relativos"
