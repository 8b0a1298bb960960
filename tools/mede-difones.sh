#!/bin/bash
# Measures the diphone synthesizer (falafonemas | falapho) against espeak-ng
# with voz-distancia, on the sentences of tools/frases-difones.txt.
#   tools/mede-difones.sh BUILD_DIR [voz-distancia options]
set -eu
BUILD=$(cd "$1" && pwd)
shift
AQUI=$(cd "$(dirname "$0")" && pwd)
# The measuring tool sits in the shared folder beside the checkout.
MEDIDOR=${VOZ_DISTANCIA:-$AQUI/../../shared/tools/voz-distancia}
"$MEDIDOR" --sentences "$AQUI/frases-difones.txt" "$@" \
    --command "printf '%s\n' {text} | TEVILA_ROOT=$BUILD/root $BUILD/bin/falafonemas | $BUILD/bin/falapho -o {out}"
