#!/usr/bin/env bash
# The network game through the screens: two lexavant processes with their own homes on
# 127.0.0.1, each driven by its script; the host hosts "Room", the other finds and joins it,
# both chat, the host switches Timers on in the game preferences and the other side's boxes
# follow, the host starts, both reach the board with the chat panel, the host's first move
# shows on both boards and scoreboards, and a line in the panel's chat goes across. Both must
# end with exit code 0. Other scripts for the two sides can be named after the work folder.
set -euo pipefail
lexavant=$1
scripts=$2
work=$3
host_script=${4:-network-host.script}
join_script=${5:-network-join.script}
rm -rf "$work"
mkdir -p "$work/host" "$work/join"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LEXAVANT_HEADLESS=1 LEXAVANT_NET_LOOPBACK_ONLY=1
# Ports of this run's own, so that other sessions on the machine neither answer nor take them;
# 20000-31999, below the kernel's ephemeral range (32768 up by default), so that no outgoing
# connection holds them.
export LEXAVANT_NET_DISCOVERY_PORT=$((20000 + $$ % 6000 * 2))
export LEXAVANT_NET_SESSION_PORT=$((LEXAVANT_NET_DISCOVERY_PORT + 1))

LEXAVANT_HOME="$work/home-host" timeout 120 "$lexavant" --script "$scripts/$host_script" \
    --screenshot "$work/host/end.png" >"$work/host.out" 2>"$work/host.err" &
host=$!
# Host first, as players do: the joining machine's search starts once the session is hosted.
sleep "${NETWORK_JOURNEY_DELAY:-3}"
LEXAVANT_HOME="$work/home-join" timeout 120 "$lexavant" --script "$scripts/$join_script" \
    --screenshot "$work/join/end.png" >"$work/join.out" 2>"$work/join.err" &
join=$!
status=0
# A side that failed leaves the other waiting for it: that one is stopped.
wait "$host" || {
    echo "the host's side failed" >&2
    tail -n 5 "$work/host.err" >&2
    status=1
    kill "$join" 2>/dev/null || true
}
wait "$join" || { echo "the joining side failed" >&2; tail -n 5 "$work/join.err" >&2; status=1; }
exit $status
