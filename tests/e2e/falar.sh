#!/bin/bash
# falar end to end: what it speaks (the transcript), the sound it leaves with
# the file backend, standard input, and the error path without a voice.
set -u
BUILD=$1
FALAR=$BUILD/bin/falar
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export TEVILA_VIDEO=headless
falhas=0
falha() { echo "FALHOU: $*"; falhas=$((falhas + 1)); }

# Sum of the data chunk sizes of the WAV files in a folder.
soma_wav() {
    python3 - "$1" <<'PY'
import os, struct, sys
total = 0
for nome in sorted(os.listdir(sys.argv[1])):
    dados = open(os.path.join(sys.argv[1], nome), 'rb').read()
    assert dados[:4] == b'RIFF' and dados[8:12] == b'WAVE', nome
    pos = 12
    while pos + 8 <= len(dados):
        marca, tam = dados[pos:pos + 4], struct.unpack('<I', dados[pos + 4:pos + 8])[0]
        if marca == b'data':
            total += tam
            break
        pos += 8 + tam
print(total)
PY
}

# 1. The sentence from the arguments, heard as sound files.
mkdir "$TMP/som"
TEVILA_AUDIO=file:$TMP/som TEVILA_TRANSCRIPT=$TMP/t1 \
    timeout 60 "$FALAR" "Função retornou com 3 diretórios" </dev/null >"$TMP/saida1" 2>&1
rc=$?
[ $rc -eq 0 ] || falha "falar terminou com $rc: $(cat "$TMP/saida1")"
head -1 "$TMP/t1" | grep -qx "fala: Função retornou com 3 diretórios" || falha "transcrição: $(cat "$TMP/t1")"
imagens=$(grep -c '^img: ' "$TMP/t1")
[ "$imagens" -ge 3 ] || falha "esperava ao menos 3 sons (duas palavras e o número), houve $imagens"
ls "$TMP/som"/*.wav >/dev/null 2>&1 || falha "nenhum arquivo WAV em $TMP/som"
# Every image is a 44-byte header and its samples; the device got the samples.
falado=$(awk '/^img: /{s += $2 - 44} END{print s + 0}' "$TMP/t1")
gravado=$(soma_wav "$TMP/som")
[ "$falado" -gt 0 ] && [ "$falado" -eq "$gravado" ] || falha "amostras faladas $falado, gravadas $gravado"

# 2. Standard input: one fala per line, UTF-8 converted, other bytes as CP1252.
printf 'um\r\ndois\n\xe7\xe3o\n' | TEVILA_AUDIO=null TEVILA_TRANSCRIPT=$TMP/t2 timeout 60 "$FALAR" >/dev/null 2>&1 \
    || falha "falar com entrada padrão falhou"
grep '^fala: ' "$TMP/t2" >"$TMP/t2f"
printf 'fala: um\nfala: dois\nfala: ção\n' | diff - "$TMP/t2f" >/dev/null || falha "linhas faladas: $(cat "$TMP/t2f")"

# 3. Without TEVILA.INI the voice cannot be found: the error and the base
#    name are shown and written to standard error, the error sound plays
#    (nothing is spoken), and Enter ends the program with a failure status.
mkdir "$TMP/windows" "$TMP/inicio"
(cd "$TMP/inicio" && printf '\n' | TEVILA_AUDIO=null TEVILA_WINDIR=$TMP/windows TEVILA_TRANSCRIPT=$TMP/t3 \
    timeout 60 "$FALAR" "nada" >"$TMP/saida3" 2>"$TMP/erros3")
rc=$?
[ $rc -eq 1 ] || falha "sem TEVILA.INI falar terminou com $rc"
grep -q "^Erro de inicialização: [12]" "$TMP/saida3" || falha "sem a mensagem de erro: $(cat "$TMP/saida3")"
grep -qx "Banco de dados de voz: *" "$TMP/saida3" || falha "sem o nome do banco: $(cat "$TMP/saida3")"
grep -q "^tevila: Erro de inicialização: [12]$" "$TMP/erros3" || falha "erro padrão: $(cat "$TMP/erros3")"
grep -qx "tevila: Banco de dados de voz: *" "$TMP/erros3" || falha "erro padrão sem o banco: $(cat "$TMP/erros3")"
[ "$(cat "$TMP/t3" 2>/dev/null)" = "img: 5003" ] || falha "som de erro: $(cat "$TMP/t3" 2>/dev/null)"

[ $falhas -eq 0 ] && echo "ok"
exit $falhas
