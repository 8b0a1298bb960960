#!/usr/bin/env bash
# The directory test program speaking through the text-to-speech engine
# (TRADUTOR SAPI=S, SERVFALA TIPOSAPI=3), its sound recorded as WAV files:
# with the test synthesizer, through the bridge to a stand-in mbrola
# program, with our own synthesizer when it is built, and falling back to
# the recorded voice when the synthesizer library is missing.
set -euo pipefail
. "$(dirname "$0")/../support/comum.sh"
build=$BUILD
tmp=$TMP
programa="$build/bin/testesubdirs"

# The installed TEVILA.INI with a speech server and these ZARELTTS lines first.
configura() {
    mkdir -p "$tmp/windows"
    sed -e 's/^SAPI=.*/SAPI=S/' -e 's/^TIPOSAPI=.*/TIPOSAPI=3/' \
        -e "s|^\[ZARELTTS\]|[ZARELTTS]\n$1|" "$build/root/windows/TEVILA.INI" >"$tmp/windows/TEVILA.INI"
}

# Runs the program on $tmp/arvore; sets $falado and $sons (one line per WAV
# file: rate, bits, channels, data bytes).
roda() {
    rm -rf "$tmp/som" "$tmp/transcricao"
    set +e
    printf '%s\n' "$tmp/arvore" | env "$@" TEVILA_WINDIR="$tmp/windows" TEVILA_VIDEO=headless \
        TEVILA_AUDIO="file:$tmp/som" TEVILA_TRANSCRIPT="$tmp/transcricao" \
        timeout 120 "$programa" >"$tmp/saida" 2>"$tmp/erros"
    status=$?
    set -e
    falado=$(sed -n 's/^fala: //p' "$tmp/transcricao")
    sons=$(for f in "$tmp"/som/*.wav; do
        echo "$(od -An -tu4 -j24 -N4 "$f" | tr -d ' ') $(od -An -tu2 -j34 -N2 "$f" | tr -d ' ')" \
             "$(od -An -tu2 -j22 -N2 "$f" | tr -d ' ') $(od -An -tu4 -j40 -N4 "$f" | tr -d ' ')"
    done)
}

mkdir -p "$tmp/arvore/um/dentro" "$tmp/arvore/dois"
esperado=$(printf '%s\n' "Teste da unit subdirs" "Informe um diretório:" \
    "Função retornou com 4 diretórios" "Listagem da estrutura do diretório")

# The engine's sound: one 16 kHz 16-bit mono file per text, the typed
# characters' echo in the recorded voice between them, and lengths that
# follow the texts.
falaPeloMotor() {  # name, then the environment of the run
    local nome=$1
    shift
    roda "$@"
    confere "$nome: status" 0 "$status"
    confere "$nome: the prompts and the count" "$esperado" "$(printf '%s\n' "$falado" | head -n 4)"
    confere "$nome: the paths" "$(printf '%s\n' "$tmp/arvore" "$tmp/arvore/dois" "$tmp/arvore/um" \
        "$tmp/arvore/um/dentro")" "$(printf '%s\n' "$falado" | tail -n +5 | sort)"
    local motor
    motor=$(printf '%s\n' "$sons" | grep '^16000 ' || true)
    confere "$nome: every text through the engine" "$(printf '%s\n' "$falado" | wc -l)" \
        "$(printf '%s\n' "$motor" | grep -c '^16000 16 1 ')"
    confere "$nome: the echo in the recorded voice" yes \
        "$(printf '%s\n' "$sons" | grep -q '^11025 8 1 ' && echo yes || echo no)"
    # The texts, in order, beside their sound.
    local -a textos bytes
    mapfile -t textos < <(printf '%s\n' "$falado")
    mapfile -t bytes < <(printf '%s\n' "$motor" | awk '{print $4}')
    local i curto=-1 longo=-1
    for i in "${!textos[@]}"; do
        [ "${textos[$i]}" = "$tmp/arvore/um" ] && curto=${bytes[$i]:-0}
        [ "${textos[$i]}" = "$tmp/arvore/um/dentro" ] && longo=${bytes[$i]:-0}
    done
    confere "$nome: a longer path sounds longer" yes \
        "$([ "$curto" -gt 256 ] && [ "$longo" -gt "$curto" ] && echo yes || echo no)"
}

configura ""
falaPeloMotor "test synthesizer" TEVILA_MBROLA_LIB="$build/teste/libtevila_mbrola_teste.so"

# The bridge over a stand-in mbrola program first on PATH, with a database
# file it can open.
echo "uma voz" >"$tmp/br4"
configura "BIBLIOTECA=libtevila_ponte.so\nMBROLA_DB=$tmp/br4"
falaPeloMotor "bridge" PATH="$build/teste/bin:$PATH"

if [ -f "$build/lib/libtevila_difones.so" ]; then
    configura ""
    falaPeloMotor "our own synthesizer" TEVILA_CONFIGURADO=1
else
    echo "skipped our own synthesizer: $build/lib/libtevila_difones.so is not built"
fi

# A synthesizer library that does not exist: the engine cannot start and the
# recorded voice says the same.
configura "BIBLIOTECA=$tmp/nao-existe.so"
roda TEVILA_CONFIGURADO=1
confere "fallback: status" 0 "$status"
confere "fallback: the prompts and the count" "$esperado" "$(printf '%s\n' "$falado" | head -n 4)"
confere "fallback: all said" 8 "$(printf '%s\n' "$falado" | wc -l)"
confere "fallback: nothing from the engine" 0 "$(printf '%s\n' "$sons" | grep -c '^16000 ' || true)"
confere "fallback: the recorded voice" yes \
    "$(printf '%s\n' "$sons" | grep -q '^11025 8 1 ' && echo yes || echo no)"

fim motor
