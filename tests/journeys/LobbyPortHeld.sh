#!/usr/bin/env bash
# A lobby launch whose session cannot be had ends with an error: a second "--lobby-host" while
# the first holds the session port reports the failure and exits non-zero instead of waiting.
set -uo pipefail
lexavant=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LEXAVANT_HEADLESS=1 LEXAVANT_NET_LOOPBACK_ONLY=1
# Ports of this run's own, below the kernel's ephemeral range (32768 up by default).
export LEXAVANT_NET_DISCOVERY_PORT=$((20001 + $$ % 6000 * 2))
export LEXAVANT_NET_SESSION_PORT=$((LEXAVANT_NET_DISCOVERY_PORT + 1))

LEXAVANT_HOME="$work/first" timeout 60 "$lexavant" --lobby-host Room >"$work/first.out" \
    2>"$work/first.err" &
first=$!
trap 'kill "$first" 2>/dev/null; wait "$first" 2>/dev/null' EXIT
for _ in $(seq 1 300); do
    grep -q "CurrentNumPlayers" "$work/first.err" && break
    sleep 0.1
done
grep -q "CurrentNumPlayers" "$work/first.err" || { echo "the first host never reached its lobby" >&2; exit 1; }

LEXAVANT_HOME="$work/second" timeout 30 "$lexavant" --lobby-host Room >"$work/second.out" \
    2>"$work/second.err"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "the second host ended with $status, not with an error" >&2
    tail -n 5 "$work/second.err" >&2
    exit 1
fi
grep -q "FAILED to enter the lobby's network session" "$work/second.err" || {
    echo "the second host did not say why it ended" >&2
    exit 1
}
