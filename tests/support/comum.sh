# Sourced by end-to-end scripts: BUILD (the build folder given as $1, made
# absolute), TMP (a temporary folder removed at exit, after the function
# limpeza_extra when the script defines one), falha to count a failure, and
# fim to print the outcome and exit with the number of failures.
BUILD=$(realpath "$1")
TMP=$(mktemp -d)
limpa() {
    if declare -F limpeza_extra >/dev/null; then limpeza_extra; fi
    rm -rf "$TMP"
}
trap limpa EXIT
falhas=0
falha() { echo "FALHOU: $*"; falhas=$((falhas + 1)); }
fim() {
    [ $falhas -eq 0 ] && echo "$1: ok"
    exit $falhas
}
# confere NAME EXPECTED ACTUAL: a failure, with both texts, when they differ.
confere() {
    [ "$2" = "$3" ] && return 0
    falha "$1"
    echo "--- esperado"; printf '%s\n' "$2"
    echo "--- obtido"; printf '%s\n' "$3"
}
# espera COMMAND...: polls (up to 30 s) until the command succeeds.
espera() {
    for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
    echo "timed out: $*"
    return 1
}
# iniciaXvfb: an X server of its own on a free display; sets DISPLAY and
# XVFB (its process id, for limpeza_extra to end).
iniciaXvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$TMP/display" 2>"$TMP/xvfb.log" &
    XVFB=$!
    for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
    [ -s "$TMP/display" ] || { echo "Xvfb did not start"; cat "$TMP/xvfb.log"; exit 1; }
    export DISPLAY=":$(cat "$TMP/display")"
}
