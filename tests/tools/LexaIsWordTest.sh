#!/usr/bin/env bash
# lexa isword on the program folder's full word list: one line per word, the word then 1 or 0.
# The list holds the game's 103 two-letter words, short and long words players of the game rely
# on, and not the two-letter strings other lists or abbreviations have.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2

two_letter_words="aa ab ad ae ag ah ai al am an ar as at aw ax ay ba be bi bo by de do ed ef eh el
em en er es et ew ex fa fe go ha he hi hm ho id if in is it jo ka ki la li lo ma me mi mm mo mu my
na ne no nu od oe of oh oi ok om on op or os ow ox oy pa pe pi qi re sh si so ta ti to uh um un up
us ut we wo xi xu ya ye yo za"
words="quiz cat $two_letter_words qat qis zas xis aah brr zzz aeriest tenails anestri zoarial"
non_words="catx ja oo cs kb ts"

expected=$(for word in $words; do echo "$word 1"; done; for word in $non_words; do echo "$word 0"; done)
# shellcheck disable=SC2086 # one argument per word
actual=$("$lexa" --install "$install" isword $words $non_words)
if [ "$actual" != "$expected" ]; then
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    echo "lexa isword: the lines above differ (< expected, > printed)" >&2
    exit 1
fi
