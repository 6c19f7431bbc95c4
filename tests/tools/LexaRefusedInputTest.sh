#!/usr/bin/env bash
# lexa refuses what it cannot use, with exit 1 and a message that says what: a missing or damaged
# word graph for every command that needs the word lists, a saved game that cannot be read, and
# control bytes in the definitions, which are printed as escapes.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
game=$3
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    printf '%s\n' "$1" >&2
    failed=1
}

# Runs lexa; expects exit 1 and the text in what it wrote to the error stream.
expect_refusal() {
    local name=$1 text=$2
    shift 2
    local status=0
    "$lexa" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq 1 ] || fail "$name: exit $status, not 1"
    grep -qF "$text" "$scratch/err" || fail "$name: no \"$text\" in:"$'\n'"$(cat "$scratch/err")"
}

# A program folder whose full word list is missing, and one where it is damaged.
mkdir -p "$scratch/missing/OrvexNA" "$scratch/damaged/OrvexNA"
for file in "$install"/OrvexNA/*; do
    ln -s "$file" "$scratch/damaged/OrvexNA/"
    [ "$(basename "$file")" = NAList.daw ] || ln -s "$file" "$scratch/missing/OrvexNA/"
done
rm "$scratch/damaged/OrvexNA/NAList.daw"
head -c 4096 "$install/OrvexNA/NAList.daw" >"$scratch/damaged/OrvexNA/NAList.daw"
printf 'garbage' >>"$scratch/damaged/OrvexNA/NAList.daw"

for folder in missing damaged; do
    words="the word list OrvexNA/NAList.daw below $scratch/$folder is missing or damaged"
    expect_refusal "best ($folder)" "$words" --install "$scratch/$folder" best "$game"
    expect_refusal "hint ($folder)" "$words" --install "$scratch/$folder" hint "$game"
    expect_refusal "review ($folder)" "$words" --install "$scratch/$folder" review "$game"
    expect_refusal "analyze ($folder)" "$words" --install "$scratch/$folder" analyze "$game"
    expect_refusal "selfplay ($folder)" "$words" --install "$scratch/$folder" selfplay \
        --levels 1600,1600 --seed 1
    expect_refusal "isword ($folder)" "$words" --install "$scratch/$folder" isword cat
done

printf 'this is no saved game\n' >"$scratch/damaged-game.txt"
expect_refusal "analyze (damaged game)" "cannot read a game from $scratch/damaged-game.txt" \
    --install "$install" analyze "$scratch/damaged-game.txt"

# A definition that would clear the screen.
mkdir -p "$scratch/hostile/OrvexNA"
cp "$install/OrvexNA/Index.ifl" "$scratch/hostile/OrvexNA/"
sed 's/Feline mammal usually/\x1b[2Jne mammal usually/g' "$install/OrvexNA/String.fil" \
    >"$scratch/hostile/OrvexNA/String.fil"
defined=$("$lexa" --install "$scratch/hostile" define cat)
[[ $(sed -n 2p <<<"$defined") == '\x1b[2Jne mammal usually '* ]] ||
    fail "lexa define printed:"$'\n'"$defined"
if grep -q $'\x1b' <<<"$defined"; then fail "lexa define printed a raw escape byte"; fi

exit $failed
