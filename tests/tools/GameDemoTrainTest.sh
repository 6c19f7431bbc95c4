#!/usr/bin/env bash
# gamedemo train through the real training handlers, headless: a best-play exercise answered
# with the best play every round ends perfect, one of the automatic player does not; an anagram
# round found by hand ends perfect, one of a few typed answers does not; a recorded game of Ann
# is reviewed page by page, and the professor has pages for her.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
gamedemo=$1
install=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
perfect='status: Perfect! You matched the best play every time.'
imperfect='status: Exercise finished. Try again for a perfect score!'

expect_last() {
    local what=$1 expected=$2
    shift 2
    local last
    last=$("$gamedemo" --install "$install" --home "$work/h" "$@" 2>/dev/null | tail -n 1)
    if [ "$last" != "$expected" ]; then
        printf '%s ended with "%s", not "%s"\n' "$what" "$last" "$expected" >&2
        exit 1
    fi
}

expect_last "best play, best answers" "$perfect" train 3 15 --rounds 3 --answers best --seed 1
expect_last "best play, automatic" "$imperfect" train 3 15 --rounds 3 --answers auto --seed 1
expect_last "anagrams" "$perfect" train 1 4 --answers best --seed 1

# Three words typed (one of them twice, which does not count, and one that is no word), then
# the automatic player: three found, and the exercise is not perfect.
printf '# typed answers\nai\nai\nlt\nan\nto\n' >"$work/answers.txt"
typed=$("$gamedemo" --install "$install" --home "$work/h" train 1 4 --answers script \
    "$work/answers.txt" --seed 1 2>/dev/null)
for line in 'answer: ai' 'status: That word does not count here.' 'answer: lt' \
    'status: That is not a word.' 'panel 1: Found 3 of 20' "$imperfect"; do
    if ! grep -qxF -- "$line" <<<"$typed"; then
        echo "the typed answers printed no \"$line\"" >&2
        exit 1
    fi
done
if [ "$(tail -n 1 <<<"$typed")" != "$imperfect" ]; then
    echo "the typed answers did not end the exercise imperfect" >&2
    exit 1
fi
printf 'ai\nai 7\n' >"$work/bad-answers.txt"
if "$gamedemo" --install "$install" --home "$work/h" train 1 4 --answers script \
    "$work/bad-answers.txt" --seed 1 2>"$work/bad.txt" >/dev/null ||
    ! grep -q 'bad-answers.txt:2: ' "$work/bad.txt"; then
    echo "an answer file with a bad line was not refused by its line" >&2
    exit 1
fi

"$gamedemo" --install "$install" --home "$work/h" play --seats human-auto:Ann,ai:1500 --seed 3 \
    >/dev/null 2>&1
review=$("$gamedemo" --install "$install" --home "$work/h" train 5 0 --player Ann --game 0 \
    --step +1,-1 2>/dev/null)
for line in 'move 1' 'page 0:' 'step +1: move 2' 'step -1: move 1'; do
    if ! grep -qx -- "$line" <<<"$review"; then
        echo "the review printed no \"$line\"" >&2
        exit 1
    fi
done
if "$gamedemo" --install "$install" --home "$work/h" train 5 0 --player Ann --game 9 \
    >/dev/null 2>&1; then
    echo "a review of a game Ann never played succeeded" >&2
    exit 1
fi
if ! "$gamedemo" --install "$install" --home "$work/h" train 6 0 --player Ann 2>/dev/null |
    grep -qx 'page 0:'; then
    echo "the professor showed no page" >&2
    exit 1
fi
