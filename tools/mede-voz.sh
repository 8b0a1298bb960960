#!/bin/bash
# Measures the recorded-syllable voice against espeak-ng with voz-distancia
# at the given speeds, on the sentences of tools/frases-voz.txt.
#   tools/mede-voz.sh BUILD_DIR [SPEED...] [-- voz-distancia options]
set -eu
BUILD=$(cd "$1" && pwd)
shift
velocidades=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do velocidades+=("$1"); shift; done
[ $# -gt 0 ] && shift
[ ${#velocidades[@]} -gt 0 ] || velocidades=(1 3 5)
AQUI=$(cd "$(dirname "$0")" && pwd)
# The measuring tool sits in the shared folder beside the checkout.
MEDIDOR=${VOZ_DISTANCIA:-$AQUI/../../shared/tools/voz-distancia}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for v in "${velocidades[@]}"; do
    raiz=$TMP/raiz$v
    mkdir -p "$raiz/windows"
    ln -s "$BUILD/root/kelmor" "$raiz/kelmor"
    sed "s/^VELOCIDADE=.*/VELOCIDADE=$v/" "$BUILD/root/windows/TEVILA.INI" >"$raiz/windows/TEVILA.INI"
    echo "== speed $v"
    "$MEDIDOR" --sentences "$AQUI/frases-voz.txt" "$@" \
        --command "TEVILA_VIDEO=headless TEVILA_ROOT=$raiz TEVILA_AUDIO=file:{outdir} $BUILD/bin/falar {text}"
done
