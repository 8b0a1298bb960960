#!/bin/bash
# The Debian package: made by cpack, with the run-time dependencies, every
# file under /usr, and testesubdirs and falar running from a root it is
# unpacked into (dpkg -x), with the data it carries.
set -u
. "$(dirname "$0")/../support/comum.sh"
export TEVILA_VIDEO=headless TEVILA_AUDIO=null

(cd "$TMP" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/pacote" >"$TMP/cpack" 2>&1) ||
    { cat "$TMP/cpack"; exit 1; }
deb=$(ls "$TMP"/pacote/tevila_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FALHOU: nenhum .deb: $(cat "$TMP/cpack")"; exit 1; }
echo "pacote: $(basename "$deb"), $(du -k "$deb" | cut -f1) kB"

depende=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-dejavu-core libespeak-ng1 libspeechd2; do
    grep -qw "$d" <<<"$depende" || falha "Depends sem $d: $depende"
done
fora=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -vx '\./')
[ -z "$fora" ] || falha "arquivos fora de /usr: $fora"

dpkg-deb -x "$deb" "$TMP/raiz"
mkdir -p "$TMP/arvore/x/y"
TEVILA_TRANSCRIPT=$TMP/t1 timeout 60 "$TMP/raiz/usr/bin/testesubdirs" "$TMP/arvore" </dev/null >/dev/null 2>&1 ||
    falha "testesubdirs do pacote falhou"
grep -qx "fala: Função retornou com 3 diretórios" "$TMP/t1" 2>/dev/null || falha "testesubdirs: $(cat "$TMP/t1" 2>&1)"
TEVILA_TRANSCRIPT=$TMP/t2 timeout 60 "$TMP/raiz/usr/bin/falar" "Bom dia" </dev/null >/dev/null 2>&1 ||
    falha "falar do pacote falhou"
grep -qx "fala: Bom dia" "$TMP/t2" 2>/dev/null || falha "falar: $(cat "$TMP/t2" 2>&1)"
"$TMP/raiz/usr/bin/falar" --help | grep -q "^Uso: falar" || falha "falar --help do pacote"

fim "pacote"
