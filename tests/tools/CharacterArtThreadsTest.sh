#!/usr/bin/env bash
# characterart draws each clip's background sets on threads of their own: a whole run into a
# scratch program folder, whose files must equal those the build made.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
characterart=$1
source=$2
fonts=$3
program=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/program/Graphics" "$work/program/Data"
# The contact sheets show the character on the board art.
cp "$program/Graphics/Background.gra" "$program/Graphics/Board.gra" "$work/program/Graphics/"
"$characterart" "$source/data/character/character.txt" "$source/data/art" "$fonts" \
    "$work/program" "$work/sheets"
made=0
for file in "$work"/program/Movies/* "$work"/program/Data/* "$work"/program/Graphics/OrvexCharacter*; do
    name=${file#"$work/program/"}
    cmp -s "$file" "$program/$name" || {
        echo "$name differs from the build's" >&2
        exit 1
    }
    made=$((made + 1))
done
[ "$made" -gt 10 ] || {
    echo "characterart made only $made files" >&2
    exit 1
}
