#!/bin/bash
# An installed tree, moved to another prefix, still runs: the programs find
# share/tevila from their own folder (a TEVILA.INI removed there is missed,
# although the build tree still has one), and a program built only against
# the installed header and `pkg-config --cflags --libs tevila` speaks, reads a
# line and a key, and plays a sound.
set -u
. "$(dirname "$0")/../support/comum.sh"
SRC=$(realpath "$(dirname "$0")/../..")
export TEVILA_VIDEO=headless TEVILA_AUDIO=null

cmake --install "$BUILD" --prefix "$TMP/primeiro" >"$TMP/instala" 2>&1 || { cat "$TMP/instala"; exit 1; }
mv "$TMP/primeiro" "$TMP/p"
P=$TMP/p
for f in bin/testesubdirs bin/falar bin/falafonemas bin/demo lib/libtevila.so lib/libtevila.a \
    include/tevila/tevila.h lib/pkgconfig/tevila.pc share/tevila/windows/TEVILA.INI \
    share/man/man1/falar.1 share/man/man1/testesubdirs.1; do
    [ -e "$P/$f" ] || falha "falta $f na instalação"
done

# 1. The walk from the moved prefix.
mkdir -p "$TMP/arvore/a"
TEVILA_TRANSCRIPT=$TMP/t1 timeout 60 "$P/bin/testesubdirs" "$TMP/arvore" </dev/null >/dev/null 2>&1 ||
    falha "testesubdirs instalado falhou"
grep -qx "fala: Função retornou com 2 diretórios" "$TMP/t1" 2>/dev/null || falha "testesubdirs: $(cat "$TMP/t1" 2>&1)"

# 2. Its settings are the installed ones: without them the voice cannot start.
mv "$P/share/tevila/windows/TEVILA.INI" "$TMP/guardado.ini"
printf '\n' | timeout 60 "$P/bin/falar" nada >"$TMP/s2" 2>&1
grep -q "Erro de inicialização" "$TMP/s2" || falha "o programa instalado não leu o seu próprio TEVILA.INI: $(cat "$TMP/s2")"
mv "$TMP/guardado.ini" "$P/share/tevila/windows/TEVILA.INI"

# 3. Per-user settings: a TEVILA.INI in $XDG_CONFIG_HOME/tevila is the one read.
mkdir -p "$TMP/config/tevila"
sed 's/^DIFONES3=.*/DIFONES3=NENHUM/I' "$P/share/tevila/windows/TEVILA.INI" >"$TMP/config/tevila/TEVILA.INI"
printf '\n' | XDG_CONFIG_HOME=$TMP/config timeout 60 "$P/bin/falar" -v 3 nada >"$TMP/s3" 2>&1
grep -q "Banco de dados de voz: NENHUM" "$TMP/s3" || falha "TEVILA.INI do usuário não lido: $(cat "$TMP/s3")"

# 4. The example program against the installed library only.
flags=()
grep -q "^TEVILA_SANITIZE:BOOL=ON" "$BUILD/CMakeCache.txt" && flags=(-fsanitize=address,undefined)
pc=$(PKG_CONFIG_PATH=$P/lib/pkgconfig pkg-config --cflags --libs tevila) || falha "pkg-config não acha tevila"
mkdir "$TMP/exemplo" "$TMP/sons"
# shellcheck disable=SC2086
c++ -std=c++20 -Wall -Wextra -Werror "${flags[@]}" "$SRC/examples/ola.cpp" $pc -o "$TMP/exemplo/ola" 2>"$TMP/cc" ||
    falha "o exemplo não compila: $(cat "$TMP/cc")"
readelf -d "$TMP/exemplo/ola" | grep -q "NEEDED.*libtevila.so" || falha "o exemplo não usa libtevila.so"
som=$P/share/tevila/kelmor/som/letras/_65.wav
printf 'Ana\rx' | LD_LIBRARY_PATH=$P/lib TEVILA_AUDIO=file:$TMP/sons TEVILA_TRANSCRIPT=$TMP/t4 \
    timeout 60 "$TMP/exemplo/ola" "$som" >/dev/null 2>"$TMP/e4" || falha "o exemplo falhou: $(cat "$TMP/e4")"
printf 'fala: Olá! Qual é o seu nome?\nfala: Bom dia, Ana.\nwav: %s\nfala: Pressione uma tecla para terminar.\nfala: Obrigado.\n' "$som" \
    | diff - <(grep -E '^(fala: |wav: /)' "$TMP/t4") >"$TMP/d4" || falha "o exemplo disse: $(cat "$TMP/d4")"
[ "$(find "$TMP/sons" -name '*.wav' | wc -l)" -ge 5 ] || falha "o exemplo não tocou som"

fim "instalação"
