#!/usr/bin/env bash
# A private speech-dispatcher for tests: its own configuration folder, a unix
# socket in the given folder, the espeak-ng module, and audio into a private
# PulseAudio null sink so that speech takes its real time.
#   speechd_privado.sh inicia DIR   starts both, says one warm-up text, and
#                                   prints the socket path; PIDs go to DIR/*.pid
#   speechd_privado.sh termina DIR  ends every process it started, by PID
# Sourcing the file gives the functions inicia_speechd / termina_speechd.
set -euo pipefail

# Ends one process by its PID: TERM, then KILL after a second.
termina_pid() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
}

termina_speechd() {
    local dir=$1 f
    # The modules first: the server may be gone already.
    for f in "$dir"/modulo*.pid "$dir"/speechd.pid "$dir"/pulse.pid; do
        [ -f "$f" ] || continue
        termina_pid "$(cat "$f")"
        rm -f "$f"
    done
}

# Waits up to $2 tenths of a second for the command in $1 to succeed.
espera_ate() {
    local i
    for i in $(seq "$2"); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

inicia_speechd() {
    local dir=$1
    mkdir -p "$dir/conf/modules" "$dir/run" "$dir/log" "$dir/home"
    cat >"$dir/conf/speechd.conf" <<CONF
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "pt-BR"
LogLevel 1
CONF
    cp /etc/speech-dispatcher/modules/espeak-ng.conf "$dir/conf/modules/"
    export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run/pulse"
    export PULSE_SERVER="unix:$dir/run/pulse.sock"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm \
        --load="module-null-sink sink_name=tevila_nulo" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/run/pulse.sock" \
        >"$dir/log/pulse.txt" 2>&1 </dev/null &
    echo $! >"$dir/pulse.pid"
    espera_ate "[ -S '$dir/run/pulse.sock' ]" 50 || { echo "pulseaudio did not start" >&2; return 1; }
    speech-dispatcher -s -t 0 -C "$dir/conf" -S "$dir/run/speechd.sock" -L "$dir/log" \
        >"$dir/log/speechd.txt" 2>&1 </dev/null &
    echo $! >"$dir/speechd.pid"
    espera_ate "[ -S '$dir/run/speechd.sock' ]" 100 || { echo "speech-dispatcher did not start" >&2; return 1; }
    export SPEECHD_ADDRESS="unix_socket:$dir/run/speechd.sock"
    # The first text on a fresh server is slow to start and to cancel.
    timeout 20 spd-say -w -l pt-BR "ok" >/dev/null 2>&1 || { echo "speech-dispatcher does not speak" >&2; return 1; }
    local m n=0
    for m in $(pgrep -P "$(cat "$dir/speechd.pid")" || true); do
        echo "$m" >"$dir/modulo$n.pid"
        n=$((n + 1))
    done
    echo "$dir/run/speechd.sock"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case "${1:-}" in
        inicia) inicia_speechd "$2" ;;
        termina) termina_speechd "$2" ;;
        *) echo "usage: $0 inicia|termina DIR" >&2; exit 2 ;;
    esac
fi
