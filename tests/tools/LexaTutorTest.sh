#!/usr/bin/env bash
# The tutor's lexa commands on the program folder: definitions, the word finder, best plays and a
# hint sequence that ends on the best move.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
run() { "$lexa" --install "$install" "$@"; }
fail() { printf '%s\n' "$*" >&2; exit 1; }

[ "$(run define cat | head -1)" = "CAT (noun)" ] || fail "lexa define cat: no head line"
[ "$(run define cat | wc -l)" -eq 2 ] || fail "lexa define cat: no definition"
[ "$(run define qzxv)" = "no entry" ] || fail "lexa define qzxv: an entry"

hooks=$(run find --tiles '?' --pattern '?at')
grep -qx bat <<<"$hooks" || fail "lexa find ?at: no bat"
! grep -qx ate <<<"$hooks" || fail "lexa find ?at: ate"
[ "$(run find --tiles eeo --start re --end ed | tr '\n' ' ')" = "red reed " ] ||
    fail "lexa find re...ed: not red and reed"

best=$(run best --racks aenquiz,eeirstt)
[ "$(wc -l <<<"$best")" -eq 10 ] || fail "lexa best: not ten plays"$'\n'"$best"
first=$(head -1 <<<"$best" | sed -E 's/^1\. ([A-Z]+)\(([0-9]+[A-O]).*/\1 \2/')

hints=$(run hint --racks aenquiz,eeirstt)
[ "$(tail -1 <<<"$hints" | cut -d' ' -f1-2)" = "best move:" ] || fail "lexa hint: no best move"
last=$(tail -2 <<<"$hints" | head -1)
grep -q "The best move is ${first% *} across from ${first#* }\." <<<"$last" ||
    fail "lexa hint does not end on the best play ($first):"$'\n'"$hints"
