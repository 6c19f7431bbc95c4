#!/usr/bin/env bash
# gamedemo on the real application, headless: a computer game ends as the engine's own referee
# run ends it; a saved game loads, ends the same way and saves again byte for byte; a game of a
# local human reaches the player database and the game records.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
gamedemo=$1
lexa=$2
playerdb=$3
install=$4
work=$5
rm -rf "$work"
mkdir -p "$work"

played=$("$gamedemo" --install "$install" --home "$work/h1" play --seats ai:1500,ai:1600 --seed 3 \
    --save "$work/ai.sav" 2>/dev/null)
expected=$("$lexa" --install "$install" referee --levels 1500,1600 --seed 3 | tail -n 1)
if [ "$(tail -n 1 <<<"$played")" != "$expected" ]; then
    printf 'gamedemo ended with %s, lexa referee with %s\n' "$(tail -n 1 <<<"$played")" "$expected" >&2
    exit 1
fi
if [ "$(grep -Ev '^(status|popup|history|final scores|sound|clip)' <<<"$played")" != \
    "$("$lexa" --install "$install" referee --levels 1500,1600 --seed 3)" ]; then
    echo "gamedemo played other moves than lexa referee" >&2
    exit 1
fi

loaded=$("$gamedemo" --install "$install" --home "$work/h1" load "$work/ai.sav" \
    --save "$work/again.sav" 2>/dev/null)
if [ "$(tail -n 1 <<<"$loaded")" != "$expected" ]; then
    echo "the loaded game ended with $(tail -n 1 <<<"$loaded"), not $expected" >&2
    exit 1
fi
cmp "$work/ai.sav" "$work/again.sav"

human=$("$gamedemo" --install "$install" --home "$work/h2" play --seats human-auto:Ann,ai:1500 \
    --seed 3 --save "$work/ann.sav" 2>/dev/null)
grep -Eq '^final: -?[0-9]+ -?[0-9]+$' <<<"$(tail -n 1 <<<"$human")"
grep -q '^status: Ann played ' <<<"$human"
grep -q '^history: 1\. Ann | ' <<<"$human"
grep -q '^final scores 558: \[' <<<"$human"
# The turn's sounds and the character's clips are printed as they are queued.
grep -q '^sound: OrvexStartNewGame$' <<<"$human"
grep -q '^sound: OrvexGetMove$' <<<"$human"
grep -q '^sound: OrvexEndOfGame$' <<<"$human"
grep -Eq '^clip: Orvex0_[a-z]+[0-9]+\.bik$' <<<"$human"
test -s "$work/h2/Data/PlayerDataBase.dat"
test -s "$work/h2/Data/GameDatabase.dat"
# A finished game leaves no autosave to resume it one move before its end.
test ! -e "$work/h2/Save/AutoSave.sav"
final=$(tail -n 1 <<<"$human" | cut -d' ' -f2-)
games=$("$playerdb" games "$work/h2/Data/PlayerDataBase.dat" Ann)
if ! grep -q "seat 0" <<<"$games" || ! grep -q "${final// /.*}" <<<"$games"; then
    printf 'playerdb games lists for Ann:\n%s\n(the game ended %s)\n' "$games" "$final" >&2
    exit 1
fi
reloaded=$("$gamedemo" --install "$install" --home "$work/h2" load "$work/ann.sav" \
    --save "$work/ann-again.sav" 2>/dev/null)
[ "$(tail -n 1 <<<"$reloaded")" = "$(tail -n 1 <<<"$human")" ]
cmp "$work/ann.sav" "$work/ann-again.sav"

printf 'not a saved game\n' >"$work/bad.sav"
if "$gamedemo" --install "$install" --home "$work/h1" load "$work/bad.sav" 2>/dev/null; then
    echo "gamedemo loaded a damaged saved game" >&2
    exit 1
fi

# Scripted input reaches the application through the window system: Escape on the table quits.
printf '# quit at once\n3 key Escape\n' >"$work/quit.script"
if "$gamedemo" --install "$install" --home "$work/h3" play --seats human-auto:Ann,ai:1500 \
    --seed 3 --script "$work/quit.script" >/dev/null 2>"$work/quit.err"; then
    echo "gamedemo played on past a scripted Escape" >&2
    exit 1
fi
grep -q 'did not end' "$work/quit.err"
printf '1 jump 3 4\n' >"$work/bad.script"
if "$gamedemo" --install "$install" play --seats ai:1500,ai:1600 --seed 3 \
    --script "$work/bad.script" 2>"$work/bad.err"; then
    echo "gamedemo took a malformed script" >&2
    exit 1
fi
grep -q 'line 1: unknown action jump' "$work/bad.err"
