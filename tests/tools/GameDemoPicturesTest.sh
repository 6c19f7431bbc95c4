#!/usr/bin/env bash
# gamedemo's pictures of the table: the board of a position on each board type, a rack, the
# tile sheets and a background as PNG files; a scripted mouse lays two rack tiles on the board
# through the window system and the board's play record holds them; a computer game writes its
# frames.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
gamedemo=$1
install=$2
fixtures=$3
work=$4
rm -rf "$work"
mkdir -p "$work"

is_png() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] &&
        [ "$(stat -c %s "$1")" -gt 1000 ]
}
for type in 0 1 2 3 4 5; do
    "$gamedemo" --install "$install" --home "$work/h" render board --type "$type" \
        --position "$fixtures/wordgame/game-every-record.txt" "$work/board$type.png" 2>/dev/null
    is_png "$work/board$type.png"
done
"$gamedemo" --install "$install" --home "$work/h" render rack 'quiz?es' "$work/rack.png" 2>/dev/null
"$gamedemo" --install "$install" --home "$work/h" render tiles "$work/tiles.png" 2>/dev/null
"$gamedemo" --install "$install" --home "$work/h" render background 2 "$work/bg.png" 2>/dev/null
for picture in rack tiles bg; do
    is_png "$work/$picture.png"
done
# The character's corner frame by frame: the letter clip "e" held up after the opening clip,
# then the idle loop; a frame of each looks as its golden.
"$gamedemo" --install "$install" --home "$work/h" render character --set 0 \
    --emotion ORVEX_EMOTION_LETTER --clip 4 --frames 40 "$work/character" 2>/dev/null
[ "$(find "$work/character" -name 'character-*.png' | wc -l)" -eq 40 ]
cmp "$work/character/character-008.png" "$fixtures/game/character-letter-e.png"
cmp "$work/character/character-035.png" "$fixtures/game/character-idle.png"
if "$gamedemo" --install "$install" --home "$work/h" render character --emotion NO_SUCH_TAG \
    "$work/none" 2>/dev/null; then
    echo "gamedemo rendered an emotion that does not exist" >&2
    exit 1
fi
if "$gamedemo" --install "$install" --home "$work/h" render board --position "$work/none.txt" \
    "$work/none.png" 2>/dev/null; then
    echo "gamedemo rendered a position that does not exist" >&2
    exit 1
fi

scripted=$("$gamedemo" --install "$install" --home "$work/s" script \
    "$fixtures/game/gamedemo-place-two.script" --frames 30 2>/dev/null)
if ! grep -Eq '^play: [a-z{]{2} row 7 column 7 across blanks -1 -1 new 2$' <<<"$scripted"; then
    printf 'the scripted placement gave:\n%s\n' "$(tail -n 3 <<<"$scripted")" >&2
    exit 1
fi

"$gamedemo" --install "$install" --home "$work/p" play --seats ai:1500,ai:1600 --seed 3 \
    --png "$work/frames" >"$work/play.txt" 2>/dev/null
tail -n 1 "$work/play.txt" | grep -q '^final: '
frames=$(find "$work/frames" -name 'frame-*.png' | wc -l)
if [ "$frames" -lt 20 ]; then
    echo "the computer game wrote $frames frames" >&2
    exit 1
fi
