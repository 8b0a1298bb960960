#!/bin/bash
# The engine's front end into the diphone synthesizer: falafonemas | falapho
# gives a 16 kHz 16-bit mono WAV of about the asked length; the usage paths;
# a missing library or voice fails with a message.
set -u
BUILD=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export TEVILA_ROOT=$BUILD/root
falhas=0
falha() { echo "FALHOU: $*"; falhas=$((falhas + 1)); }

printf 'Bom dia. Que horas são?\n' | timeout 60 "$BUILD/bin/falafonemas" >"$TMP/frase.pho" || falha "falafonemas"
timeout 60 "$BUILD/bin/falapho" -o "$TMP/frase.wav" <"$TMP/frase.pho" || falha "falapho exit"
# The durations asked for, in ms, against the samples written.
pedido=$(awk '!/^;/ && NF >= 2 { s += $2 } END { print s }' "$TMP/frase.pho")
python3 - "$TMP/frase.wav" "$pedido" <<'PY' || falha "WAV: $?"
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert d[:4] == b'RIFF' and d[8:12] == b'WAVE', 'not a WAV'
canais, taxa = struct.unpack('<HI', d[22:28])
bits = struct.unpack('<H', d[34:36])[0]
assert (canais, taxa, bits) == (1, 16000, 16), (canais, taxa, bits)
n = struct.unpack('<I', d[40:44])[0] // 2
assert abs(n - float(sys.argv[2]) * 16) <= 16, (n, sys.argv[2])
amostras = struct.unpack('<%dh' % n, d[44:44 + 2 * n])
assert max(abs(a) for a in amostras) > 3000, 'silent'
PY

# Standard output by default.
timeout 60 "$BUILD/bin/falapho" <"$TMP/frase.pho" >"$TMP/saida.wav" || falha "falapho to stdout"
cmp -s "$TMP/saida.wav" "$TMP/frase.wav" || falha "stdout differs from -o"

"$BUILD/bin/falapho" --help >"$TMP/ajuda" 2>&1; [ $? -eq 0 ] || falha "--help exit"
grep -q 'Uso: falapho' "$TMP/ajuda" || falha "--help text"
"$BUILD/bin/falapho" -o </dev/null >/dev/null 2>&1; [ $? -eq 2 ] || falha "missing value exit"
"$BUILD/bin/falapho" extra </dev/null >/dev/null 2>&1; [ $? -eq 2 ] || falha "operand exit"
"$BUILD/bin/falapho" -d "$TMP/none.voz" -o "$TMP/x.wav" <"$TMP/frase.pho" 2>"$TMP/erro"; [ $? -eq 1 ] || falha "missing voice exit"
grep -q 'Base de difones recusada' "$TMP/erro" || falha "missing voice message"
"$BUILD/bin/falapho" -l "$TMP/none.so" -o "$TMP/x.wav" <"$TMP/frase.pho" 2>"$TMP/erro"; [ $? -eq 1 ] || falha "missing library exit"
grep -q 'Biblioteca do sintetizador' "$TMP/erro" || falha "missing library message"

[ $falhas -eq 0 ] && echo "falapho: ok"
exit $falhas
