#!/usr/bin/env bash
# Whole network games as separate processes on 127.0.0.1 through gamedemo netgame: two, three
# and four machines end with the same final game everywhere and leave no autosave; a client
# killed mid-game is removed and the others play on; the host killed mid-game hands the game to
# a survivor and the survivors end alike, also beside a member that takes no part or when the
# host left right after its start; a client sending what a hostile member would is ignored and
# all end alike; two machines a lobby started end in one session with both seats filled.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
gamedemo=$1
install=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

run() {
    local name=$1 survivors=$2
    shift 2
    local out="$work/$name.out" err="$work/$name.err"
    if ! "$gamedemo" --install "$install" --home "$work/$name" netgame "$@" >"$out" 2>"$err"; then
        echo "$name: netgame failed" >&2
        tail -n 20 "$out" "$err" >&2
        exit 1
    fi
    local finals sums
    finals=$(grep -c '] final:' "$out" || true)
    sums=$(grep '] checksum:' "$out" | sed 's/^\[[^]]*\] //' | sort -u | wc -l)
    if [ "$finals" != "$survivors" ] || [ "$sums" != 1 ] ||
        ! grep -qx 'every machine ended alike' "$out"; then
        echo "$name: $finals final lines (not $survivors), $sums different checksums" >&2
        cat "$out" >&2
        exit 1
    fi
    if [ "$(grep -c '] autosave: none' "$out")" != "$survivors" ]; then
        echo "$name: an autosave was left" >&2
        exit 1
    fi
}

run two 2 --machines 2 --seed 5
run three 3 --machines 3 --seed 5
run four 4 --machines 4 --seed 2
run client-killed 2 --machines 3 --seed 5 --kill-client-after 6
grep -q 'KUJM_REMOVE_PLAYER' "$work/client-killed.err" || {
    echo "client-killed: the host was not told to remove the client" >&2
    exit 1
}
run host-killed 2 --machines 3 --seed 5 --kill-host-after 6
grep -q 'KUJM_MIGRATE_HOST' "$work/host-killed.err" || {
    echo "host-killed: no machine took the game over" >&2
    exit 1
}
run host-killed-four 3 --machines 4 --seed 5 --kill-host-after 6
[ "$(grep -c 'KUJM_CHANGE_HOST' "$work/host-killed-four.err")" = 2 ] || {
    echo "host-killed-four: the two other survivors did not follow the new host" >&2
    exit 1
}
# The host's start is its last word: the survivors play a game, the same one.
run host-left-at-start 2 --machines 3 --seed 5 --host-leaves-at-start
if grep -q '] final: 0 0 0 0$' "$work/host-left-at-start.out" ||
    ! grep -q 'KUJM_MIGRATE_HOST' "$work/host-left-at-start.err"; then
    echo "host-left-at-start: no survivor took the game over and dealt it" >&2
    exit 1
fi
# A member that joined right after the host takes no part: one without a player is no node, is
# not elected when the host goes, and fills no seat; one nobody can reach is refused, and every
# later machine still joins.
run host-killed-playerless 3 --machines 4 --seed 5 --kill-host-after 6 --idle-member playerless
grep -q '\[idle\] \* idle: joined' "$work/host-killed-playerless.out" || {
    echo "host-killed-playerless: the playerless member did not join" >&2
    exit 1
}
run host-killed-silent 3 --machines 4 --seed 5 --kill-host-after 6 --idle-member silent
grep -q '\[idle\] \* idle: refused' "$work/host-killed-silent.out" || {
    echo "host-killed-silent: the unreachable member was not refused" >&2
    exit 1
}
# A client speaks for the host, as the system and as the new host, and sends games of its own:
# every machine ignores it and the four end alike.
run hostile 4 --machines 4 --seed 5 --hostile-after 4
grep -q '\* hostile messages sent' "$work/hostile.out" &&
    ! grep -q 'KUJM_CHANGE_HOST' "$work/hostile.err" || {
    echo "hostile: the hostile messages were not sent, or a host change was taken" >&2
    exit 1
}
# The lobby's machines on ports the kernel gives, which no other test or game on this machine
# holds: on a shared port the joiner can reach another's host.
free_port() {
    python3 -c "import socket; s = socket.socket(socket.AF_INET, socket.$1); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"
}
export LEXAVANT_NET_DISCOVERY_PORT=$(free_port SOCK_DGRAM)
export LEXAVANT_NET_SESSION_PORT=$(free_port SOCK_STREAM)
"$gamedemo" --install "$install" --home "$work/lobby-host" net --lobby-host Room \
    --lobby-player Hana >"$work/lobby-host.out" 2>"$work/lobby-host.err" &
host=$!
"$gamedemo" --install "$install" --home "$work/lobby-join" net \
    --lobby-join "127.0.0.1:$LEXAVANT_NET_SESSION_PORT" \
    --lobby-player Ari >"$work/lobby-join.out" 2>"$work/lobby-join.err"
wait "$host"
for side in host join; do
    if ! grep -qx 'seats: Hana(human) Ari(remote)' "$work/lobby-$side.out"; then
        echo "lobby $side: not both seats filled" >&2
        cat "$work/lobby-$side.out" >&2
        exit 1
    fi
done
if [ "$(grep -h '^checksum:' "$work"/lobby-*.out | sort -u | wc -l)" != 1 ]; then
    echo "the lobby's machines did not end alike" >&2
    exit 1
fi
echo "network games ended alike"
