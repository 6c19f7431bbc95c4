#!/usr/bin/env bash
# Positions in the one-line notation through lexa: a game's line read back the same, the same best
# plays as the game that reaches the position by its moves, refusals, and the timing summary of
# bench-positions.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
run() { "$lexa" --install "$install" "$@"; }
fail() { printf '%s\n' "$*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

empty=15/15/15/15/15/15/15
cat=$empty/6CAT6/$empty
# Several best plays of deinrst cross the start square: each is scored on the position again,
# which holds only if the game read from the line replays to the same board.
for rack in aeinrst deinrst; do
    by_moves=$(run best --racks cat,$rack "CAT 8G")
    by_line=$(run best --cgp "$cat ${rack^^}/ 0/10 0")
    [ "$(wc -l <<<"$by_line")" -eq 10 ] || fail "lexa best --cgp: not ten plays"$'\n'"$by_line"
    [ "$by_line" = "$by_moves" ] ||
        fail "the position read differs from the game:"$'\n'"$by_line"$'\n'"$by_moves"
done
# The game's own line: the board, the player on turn first, and read back the same.
line=$(run cgp --racks cat,aeinrst "CAT 8G")
[[ "$line" == "$cat AEINRST/"[A-Z?]*" 0/10 0" ]] || fail "lexa cgp: $line"
[ "$(run cgp --cgp "$line")" = "$line" ] || fail "lexa cgp --cgp does not give back $line"
# A blank on the board (lower case) scores nothing; the first rack is the player on turn's.
run best --count 1 --cgp "$empty/6CaT6/$empty AEINRST/EEE 0/8 0" >/dev/null ||
    fail "lexa best --cgp: a blank on the board"

refused() {
    local expected=$1
    shift
    if output=$(run "$@" 2>&1); then fail "lexa $*: accepted"; fi
    grep -q "$expected" <<<"$output" || fail "lexa $*: no \"$expected\" in"$'\n'"$output"
}
refused "the board has 14 rows, not 15" best --cgp "15/15/15/15/15/15/15/15/15/15/15/15/15/15 A/ 0/0 0"
refused "row 8 does not describe 15 squares" best --cgp "$empty/6CAT7/$empty A/ 0/0 0"
refused "the racks are" best --cgp "$cat ABCDEFGH/ 0/0 0"
refused "the scores are" best --cgp "$cat A/ 0 0"
refused "joined through the start square" best --cgp "$empty/CAT12/$empty A/ 0/0 0"

printf '%s\n' "$cat AEINRST/ 0/10 0" "$empty/6CaT6/$empty ?EINRST/ 0/8 0" >"$scratch/two.cgp"
summary=$(run bench-positions "$scratch/two.cgp")
for group in "all 2" "blank-free 1" "blank 1"; do
    grep -Eq "^${group% *} +positions +${group#* } +median +[0-9]+\.[0-9] us +mean +[0-9]+\.[0-9] us +p90 +[0-9]+\.[0-9] us$" \
        <<<"$summary" || fail "bench-positions: no figures for ${group% *}"$'\n'"$summary"
done
printf '%s\n' "# a comment" "$empty/6CAT7/$empty A/ 0/0 0" >"$scratch/bad.cgp"
refused "line 2: row 8" bench-positions "$scratch/bad.cgp"
