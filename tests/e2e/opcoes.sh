#!/bin/bash
# Every program's command-line habits: --help prints the Portuguese usage and
# exits 0, --version the version, an unknown option a clear message and
# status 2; none of them speaks, writes files or opens a window for these.
set -u
. "$(dirname "$0")/../support/comum.sh"
SRC=$(realpath "$(dirname "$0")/../..")
export TEVILA_VIDEO=headless TEVILA_AUDIO=null TEVILA_TRANSCRIPT=$TMP/transcricao
mkdir "$TMP/cwd"
cd "$TMP/cwd" || exit 1

# Every program of app/ (subdirs is the walk, not a program) and of tools/.
programas=()
for f in "$SRC"/app/*.cpp "$SRC"/tools/*.cpp; do
    p=$(basename "$f" .cpp)
    [ "$p" = subdirs ] || programas+=("$p")
done
for p in "${programas[@]}"; do
    prog=$BUILD/bin/$p
    [ -x "$prog" ] || { falha "$p não foi construído"; continue; }
    timeout 20 "$prog" --help </dev/null >"$TMP/out" 2>"$TMP/err"
    rc=$?
    [ $rc -eq 0 ] || falha "$p --help saiu com $rc"
    head -1 "$TMP/out" | grep -q "^Uso: $p" || falha "$p --help: $(head -2 "$TMP/out")"
    timeout 20 "$prog" --version </dev/null >"$TMP/out" 2>&1
    rc=$?
    [ $rc -eq 0 ] && grep -qE "^$p \(Tevila\) [0-9]+\.[0-9]+" "$TMP/out" || falha "$p --version ($rc): $(cat "$TMP/out")"
    for ruim in --nao-existe -Z; do
        timeout 20 "$prog" "$ruim" </dev/null >"$TMP/out" 2>"$TMP/err"
        rc=$?
        [ $rc -eq 2 ] || falha "$p $ruim saiu com $rc"
        grep -q "opção desconhecida: $ruim" "$TMP/err" || falha "$p $ruim: $(cat "$TMP/err")"
    done
    [ -z "$(ls -A "$TMP/cwd")" ] || falha "$p criou arquivos: $(ls -A "$TMP/cwd")"
    rm -rf "${TMP:?}/cwd/"*
done
# Values checked by the program itself.
for args in "-v 0 x" "-v 6 x" "-v" "-f"; do
    # shellcheck disable=SC2086
    timeout 20 "$BUILD/bin/falar" $args </dev/null >/dev/null 2>&1
    rc=$?
    [ $rc -eq 2 ] || falha "falar $args saiu com $rc"
done
[ ! -e "$TMP/transcricao" ] || falha "algo foi falado: $(cat "$TMP/transcricao")"

fim "opções"
