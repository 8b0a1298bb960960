# Shared by the shell tests (source it): confere NAME EXPECTED ACTUAL
# reports a difference and counts it in $falhas.
falhas=0
confere() {
    if [ "$2" != "$3" ]; then
        echo "FALHOU: $1"
        echo "--- esperado"; printf '%s\n' "$2"
        echo "--- obtido"; printf '%s\n' "$3"
        falhas=$((falhas + 1))
    fi
}
