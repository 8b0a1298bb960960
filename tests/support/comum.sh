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
