#!/usr/bin/env bash
# mkrack: the recipe is a sound, complete table; check refuses a table with a missing entry, a
# value given twice or one that is not finite; install drops the lines that say how a table was
# made. lexa match seats each player with its own table: the same table on both sides ties every
# pair, a table that hates the blank does not.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
mkrack=$1
lexa=$2
install=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

"$mkrack" recipe "$work/recipe.txt"
"$mkrack" check "$work/recipe.txt" || fail "check refused the recipe"
"$mkrack" install "$work/recipe.txt" "$work/recipe.rck"
! grep -q '^#' "$work/recipe.rck" || fail "install kept a # line"
[ "$(grep -vc '^#' "$work/recipe.txt")" = "$(wc -l <"$work/recipe.rck")" ] ||
    fail "install dropped more than the # lines"

refused() {
    local what=$1 file=$2 expected=$3
    local message
    if message=$("$mkrack" check "$file" 2>&1); then
        fail "check accepted a table with $what"
    fi
    grep -q -- "$expected" <<<"$message" || fail "check on $what said: $message"
}
grep -v '^vcb 3 1 ' "$work/recipe.rck" >"$work/missing.rck"
refused "a missing entry" "$work/missing.rck" "entries of its sections"
{ cat "$work/recipe.rck"; echo "Turnover 1.000"; } >"$work/twice.rck"
refused "a value given twice" "$work/twice.rck" "Turnover is given twice"
sed 's/^first 3 .*/first 3 nan/' "$work/recipe.rck" >"$work/nan.rck"
refused "a value that is not finite" "$work/nan.rck" "not a finite value"

match() { "$lexa" --install "$install" match --levels 2064,2064 --games 4 --seed 1 --jobs 2 "$@"; }
same=$(match --first-table "$work/recipe.rck" --second-table "$work/recipe.rck")
grep -q 'spread 0.0 se 0.0' <<<"$same" || fail "one table on both sides: $same"
sed 's/^tile ? .*/tile ? -50.000/' "$work/recipe.rck" >"$work/no-blank.rck"
differ=$(match --first-table "$work/no-blank.rck" --second-table "$work/recipe.rck")
! grep -q 'spread 0.0 se 0.0' <<<"$differ" || fail "the seats played one table: $differ"
