#!/usr/bin/env bash
# playerdb on the committed fixtures: show prints the Ann, Bob and Cy database, check names the
# fault of each damaged file and exits non-zero, games lists a player's records; no file changes.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
playerdb=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/game" "$work/before"

fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

shown=$("$playerdb" show "$fixtures/game/ann-bob-cy.dat")
grep -qx 'version 105, slots 3, active 2' <<<"$shown" || fail "show: no header line in: $shown"
grep -q '^slot 0: id 1 "Bob" active' <<<"$shown" || fail "show: Bob is not first: $shown"
grep -q '^slot 1: id 2 "Cy" active' <<<"$shown" || fail "show: Cy is not second: $shown"
grep -q '^slot 2: id 0 "Ann" deleted' <<<"$shown" || fail "show: Ann is not deleted: $shown"
grep -q '^  rating       Bob 0, Cy 0$' <<<"$shown" || fail "show: no rankings: $shown"

while IFS='|' read -r name fault; do
    if printed=$("$playerdb" check "$fixtures/game/$name"); then
        fail "check $name: exit 0 for a damaged file"
    fi
    grep -qF "$fault" <<<"$printed" || fail "check $name printed: $printed"
done <<'CASES'
empty.dat|damaged: the file holds 0 bytes, fewer than its 12-byte header
five-bytes.dat|damaged: the file holds 5 bytes, fewer than its 12-byte header
huge-slots.dat|damaged: the file holds 12 bytes, fewer than the 670014897876 of its 2147483647 records
negative-counts.dat|damaged: the slot count -3 is negative
version-104.dat|version 104, not 105
cut-index/GameDatabase.idx|damaged: the index holds 6 bytes, not a whole number of 4-byte entries
entry-past-data/GameDatabase.idx|damaged: entry 1 names byte 1464, past the 1424 bytes of the records
CASES
"$playerdb" check "$fixtures/game/ann-bob-cy.dat" | grep -q 'sound, version 105, slots 3, active 2' ||
    fail "check: the Ann, Bob and Cy database is not sound"

data=$work/Data
mkdir "$data"
cp "$fixtures/game/ann-bob-cy.dat" "$data/PlayerDataBase.dat"
cp "$fixtures/wordgame/game-endgame.txt" "$data/GameDatabase.dat"
printf '\0\0\0\0' >"$data/GameDatabase.idx"
printf '\0\0\0\x40' >"$data/Key1.dat"
cp -r "$data" "$work/data-before"
listed=$("$playerdb" games "$data/PlayerDataBase.dat" Bob 2>/dev/null)
expected=$'Bob (id 1):\ngame 0: record 0, seat 1, scores 387 236\n1 game'
[ "$listed" = "$expected" ] || fail "games printed: $listed"
if "$playerdb" games "$data/PlayerDataBase.dat" Ann 2>/dev/null; then
    fail "games: a deleted player has a list"
fi

diff -r "$work/before" "$fixtures/game" || fail "a fixture changed"
diff -r "$work/data-before" "$data" || fail "games changed the data folder"
