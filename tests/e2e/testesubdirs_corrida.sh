#!/usr/bin/env bash
# The walk racing a concurrent mv: subtrees are moved out of the tree while
# the program walks it. Nothing outside the tree is ever spoken or shown; the
# program either ends with the input/output error "no such directory" and a
# failure status, or lists what stayed in the tree, each directory once.
set -u
. "$(dirname "$0")/../support/comum.sh"
programa="$BUILD/bin/testesubdirs"
pids=()
limpeza_extra() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
arvore="$TMP/arvore"
fora="$TMP/fora"

# 50 subtrees of 20 chains of 18 nested directories: 19 051 directories.
cria_arvore() {
    rm -rf "$arvore" "$fora"
    mkdir -p "$arvore" "$fora"
    (cd "$arvore" && for s in $(seq 1 50); do for c in $(seq 1 20); do
        echo "s$s/c$c/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r"; done; done | xargs mkdir -p)
}

# Starts the program on the tree; sets $pid.
inicia() {
    printf '%s\n' "$arvore" >"$TMP/entrada"
    rm -f "$TMP/transcricao"
    TEVILA_VIDEO=headless TEVILA_AUDIO=null TEVILA_TRANSCRIPT="$TMP/transcricao" \
        "$programa" <"$TMP/entrada" >"$TMP/saida" 2>"$TMP/erros" &
    pid=$!
    pids+=("$pid")
}

# Waits at most 120 s for the program to end; sets $status.
espera_fim() {
    local limite=$((SECONDS + 120))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$limite" ]; then
            falha "the program did not end"
            kill "$pid" 2>/dev/null || true
            break
        fi
        sleep 0.05
    done
    wait "$pid"
    status=$?
}

# What every outcome must hold.
confere() {  # round name
    local falado
    falado=$(sed -n 's/^fala: //p' "$TMP/transcricao")
    if grep -q -F "$fora" "$TMP/transcricao" "$TMP/saida"; then
        falha "$1: a path outside the tree was spoken or shown"
        grep -m 3 -F "$fora" "$TMP/transcricao" "$TMP/saida"
    fi
    case "$status" in
    0)
        local ditos n
        ditos=$(printf '%s\n' "$falado" | grep -c "^$arvore" || true)
        n=$(printf '%s\n' "$falado" | sed -n 's/^Função retornou com \([0-9]*\) diretórios$/\1/p')
        [ "$n" = "$ditos" ] || falha "$1: the count $n against $ditos paths spoken"
        [ -z "$(printf '%s\n' "$falado" | grep "^$arvore" | sort | uniq -d)" ] ||
            falha "$1: a directory spoken twice"
        ;;
    1)
        grep -q 'Erro de entrada/saída 2\b' "$TMP/erros" || falha "$1: no error message: $(cat "$TMP/erros")"
        if printf '%s\n' "$falado" | grep -q '^Função retornou'; then
            falha "$1: a count was spoken after the error"
        fi
        ;;
    *) falha "$1: status $status" ;;
    esac
}

# The whole tree moved out while the walk is inside it, as soon as the
# program's current directory shows it there. Repeated until the walk is
# caught inside at least once.
pegos=0
for rodada in 1 2 3; do
    cria_arvore
    inicia
    limite=$((SECONDS + 60))
    dentro=no
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$limite" ]; do
        case "$(readlink "/proc/$pid/cwd" 2>/dev/null || true)" in
        "$arvore"/*) dentro=yes; break ;;
        esac
    done
    [ "$dentro" = yes ] && mv "$arvore"/* "$fora"/
    espera_fim
    confere "moved out from under the walk, round $rodada"
    [ "$status" = 1 ] && pegos=$((pegos + 1)) && break
done
[ "$pegos" -ge 1 ] || falha "the walk was never caught inside a moved subtree"

# One subtree after another moved out while the program runs, with no
# regard to where the walk is.
cria_arvore
inicia
(for s in $(seq 50 -1 1); do mv "$arvore/s$s" "$fora/" 2>/dev/null || true; sleep 0.005; done) &
pids+=("$!")
espera_fim
confere "subtrees moved out one by one"

fim testesubdirs_corrida
