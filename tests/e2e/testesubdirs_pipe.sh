#!/usr/bin/env bash
# The directory test program as a user meets it, typing into a pipe: what it
# says (the transcript) and what the window shows (the headless window's
# completed lines on standard output) for real directory trees.
set -euo pipefail
build=$(cd "$1" && pwd)
programa="$build/bin/testesubdirs"
tmp=$(mktemp -d)
trap 'chmod -R u+rwx "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
falhas=0

# Runs the program with the given standard input; sets $falado (the spoken
# texts, one a line), $tela (standard output) and $status.
roda() {
    rm -f "$tmp/transcricao"
    set +e
    printf '%b' "$1" | TEVILA_VIDEO=headless TEVILA_AUDIO=null TEVILA_TRANSCRIPT="$tmp/transcricao" \
        timeout 60 "$programa" >"$tmp/saida" 2>"$tmp/erros"
    status=$?
    set -e
    falado=$(sed -n 's/^fala: //p' "$tmp/transcricao" 2>/dev/null || true)
    tela=$(cat "$tmp/saida")
}

confere() {  # name, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FALHOU: $1"
        echo "--- esperado"; printf '%s\n' "$2"
        echo "--- obtido"; printf '%s\n' "$3"
        falhas=$((falhas + 1))
    fi
}

inicio=$'Teste da unit subdirs\nInforme um diretório:'

# A directory without subdirectories; the count says 1, in the plural.
mkdir -p "$tmp/vazio"
roda "$tmp/vazio\n"
confere "no subdirectories: speech" "$inicio
Função retornou com 1 diretórios
Nenhum subdiretório foi encontrado." "$falado"
confere "no subdirectories: status" 0 "$status"
confere "no subdirectories: only the typing is shown" "$tmp/vazio" "$tela"

# Two subdirectories, one of them with a child, and a name with a space and
# an accent: the start as typed first, then every full path.
mkdir -p "$tmp/arvore/um/dentro" "$tmp/arvore/dois ção"
roda "$tmp/arvore\n"
confere "tree: first lines" "$inicio
Função retornou com 4 diretórios
Listagem da estrutura do diretório
$tmp/arvore" "$(printf '%s\n' "$falado" | head -n 5)"
confere "tree: the paths" "$(printf '%s\n' "$tmp/arvore/dois ção" "$tmp/arvore/um" "$tmp/arvore/um/dentro")" \
    "$(printf '%s\n' "$falado" | tail -n +6 | sort)"
confere "tree: the child follows its parent" "$tmp/arvore/um/dentro" \
    "$(printf '%s\n' "$falado" | grep -A1 -x "$tmp/arvore/um" | tail -n 1)"
confere "tree: status" 0 "$status"
confere "tree: only the typing is shown" "$tmp/arvore" "$tela"

# Esc, a path that does not exist, an empty line, and no input at all: the
# program ends after the prompt and says nothing more.
for entrada in '\033' 'abc\033' "$tmp/nao/existe\n" '\n' ''; do
    roda "$entrada"
    confere "ends silently on '$entrada'" "$inicio" "$falado"
    confere "status on '$entrada'" 0 "$status"
done
roda 'abc\033'
confere "Esc blanks what was typed" "" "$(printf '%s' "$tela" | tr -d ' \n')"

# A directory that cannot be entered is an input/output error nobody
# handles: a message with the error code, its Portuguese text and the
# directory, on standard error and in the window, and a failure status. Root
# enters any directory, so this runs as an ordinary user where that is possible.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$programa"; then
    como=(setpriv --reuid=65534 --regid=65534 --clear-groups)
elif [ "$(id -u)" != 0 ]; then
    como=()
else
    como=(skip)
fi
if [ "${como[0]:-}" != skip ]; then
    mkdir -p "$tmp/fechado/porta"
    chmod 755 "$tmp" "$tmp/fechado"
    # Writable by its owner (the walk takes only such directories) and
    # closed to everyone else.
    chmod 200 "$tmp/fechado/porta"
    touch "$tmp/transcricao" && chmod 666 "$tmp/transcricao"
    set +e
    printf '%s\n' "$tmp/fechado" | TEVILA_VIDEO=headless TEVILA_AUDIO=null TEVILA_TRANSCRIPT="$tmp/transcricao" \
        timeout 60 "${como[@]}" "$programa" >"$tmp/saida" 2>"$tmp/erros"
    status=$?
    set -e
    chmod 755 "$tmp/fechado/porta"
    mensagem="Erro de entrada/saída 13: Permissão negada: $tmp/fechado/porta"
    confere "I/O error: failure status" 1 "$status"
    confere "I/O error: standard error" "testesubdirs: $mensagem" "$(grep -v '^tevila:' "$tmp/erros")"
    confere "I/O error: in the window" "$tmp/fechado
$mensagem" "$(cat "$tmp/saida")"
    confere "I/O error: said" "$mensagem" "$(sed -n 's/^fala: //p' "$tmp/transcricao" | tail -n 1)"
else
    echo "skipped the input/output error case: no way to run as an ordinary user"
fi

[ "$falhas" = 0 ] && echo "ok" || exit 1
