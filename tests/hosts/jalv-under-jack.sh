#!/usr/bin/env bash
# jalv-under-jack.sh LV2_DIR URI SYMBOL VALUE SYMBOL VALUE
# Runs the plug-in in jalv (the console host) under a JACK server with the
# dummy backend for a few seconds and changes two controls while it runs, one
# with each of jalv's two command forms (VALUE as jalv prints it, six
# decimals). The server has a name of its own and is stopped by its process
# id.
#
# JACK keeps a machine-wide registry and its sockets in /dev/shm, where
# servers started at the same moment (parallel tests, other checkouts) can
# wedge each other. So the test runs in IPC and mount namespaces of its own
# with a private /dev/shm; where namespaces cannot be made (not root), runs
# take a machine-wide lock in turn. Every JACK call has a time limit.
set -euo pipefail
if [ -z "${DUSKHAVEN_JACK_ISOLATED:-}" ] && unshare --ipc --mount true 2>/dev/null; then
    exec env DUSKHAVEN_JACK_ISOLATED=1 unshare --ipc --mount --propagation private "$0" "$@"
fi
if [ -n "${DUSKHAVEN_JACK_ISOLATED:-}" ]; then
    mount -t tmpfs -o size=1g tmpfs /dev/shm
else
    exec 9>/tmp/duskhaven-jack-tests.lock
    flock -w 300 9 || { echo "another JACK test held the lock for five minutes"; exit 1; }
fi

# shellcheck source-path=SCRIPTDIR source=host-tool.sh
source "$(dirname "$0")/host-tool.sh"
lv2_dir=$1
uri=$2
first=$3 first_value=$4 second=$5 second_value=$6

scratch=$(mktemp -d)
export JACK_DEFAULT_SERVER="duskhaven-$$-$RANDOM"
export JACK_NO_AUDIO_RESERVATION=1
jackd_pid=""
stop_server() {
    if [ -n "$jackd_pid" ]; then
        kill "$jackd_pid" 2>/dev/null || true
        for _ in $(seq 25); do kill -0 "$jackd_pid" 2>/dev/null || break; sleep 0.2; done
        kill -KILL "$jackd_pid" 2>/dev/null || true
        wait "$jackd_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap stop_server EXIT

jackd --no-realtime -d dummy -r 48000 -p 256 >"$scratch/jackd.log" 2>&1 &
jackd_pid=$!
# jack_wait -w gives up when it connects while the server is still starting,
# so the server is polled instead, for ten seconds at most.
for attempt in $(seq 50); do
    timeout 5 jack_wait -c 2>/dev/null | grep -qx 'running' && break
    if [ "$attempt" -eq 50 ] || ! kill -0 "$jackd_pid" 2>/dev/null; then
        echo "the JACK server did not come up:"; cat "$scratch/jackd.log"
        exit 1
    fi
    sleep 0.2
done

# jalv reads commands from standard input and quits at its end.
client="duskhaven-jalv"
{
    for _ in $(seq 10); do
        sleep 0.3
        timeout 5 jack_lsp >"$scratch/ports.txt" 2>/dev/null && grep -qxF "$client:out1" "$scratch/ports.txt" && break
    done
    echo "set $first $first_value"
    sleep 1
    echo "$second = $second_value"
    sleep 1
    echo "controls"
    sleep 0.5
} | LV2_PATH=$lv2_dir host_tool timeout 30 jalv -x -n "$client" "$uri" >"$scratch/jalv.log" 2>&1 || {
    echo "jalv failed:"; cat "$scratch/jalv.log"
    exit 1
}
cat "$scratch/jalv.log"

fail() { echo "$1"; exit 1; }
for port in in0 in1 out0 out1; do
    grep -qxF "$client:$port" "$scratch/ports.txt" || fail "no JACK port $client:$port while jalv ran"
done
# The control listing after the changes holds both new values.
listing=$(awk -v first="> $first = " 'index($0, first) {found=1} found' "$scratch/jalv.log")
grep -qF "$first = $first_value" <<<"$listing" || fail "$first was not changed"
grep -qF "$second = $second_value" <<<"$listing" || fail "$second was not changed"
if grep -qiE 'error|fail' "$scratch/jalv.log"; then fail "jalv reported an error"; fi
