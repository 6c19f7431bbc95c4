#!/usr/bin/env bash
# lexa play and lexa show: moves in the notation, applied and printed in long form, and a saved
# game text shown as a board and a move list.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
fixture=$3
failed=0

# The expected text is a pattern: "?" stands for a drawn tile, which the seed decides.
expect() {
    local name=$1 expected=$2 actual=$3
    if [[ $actual != $expected ]]; then
        printf '%s printed:\n%s\nexpected:\n%s\n' "$name" "$actual" "$expected" >&2
        failed=1
    fi
}

expect "play QUIZ 8H" $'QUIZ(8H,44,AEN)\nscores: 44 0' \
    "$("$lexa" --install "$install" play --racks aenquiz,eeeeeee 'QUIZ 8H')"
# Column I misses the centre square.
expect "play QUIZ 8I" 'refused 7' \
    "$("$lexa" --install "$install" play --racks aenquiz,eeeeeee 'QUIZ 8I' || true)"
# Down through the centre with a blank for the z, an exchange, a pass, a play through the q
# and one that touches nothing.
expect "play a game" \
    $'QUIZ(H5,24,AEN)\nExch-EEE(0,EEEE)\nPass(0,???????)\nQEE(5H,12,?????)\nrefused 6' \
    "$("$lexa" --install "$install" play --racks aenqui?,eeeeeee --seed 5 'QUIz H5' Exch-EEE Pass \
        QEE 5H 'ZA K8' || true)"
expect "play to the scores" $'QUIZ(H5,24,AEN)\nPass(0,EEEEEEE)\nscores: 24 0' \
    "$("$lexa" --install "$install" play --racks aenqui?,eeeeeee 'QUIz H5' Pass)"
# A move lexa cannot read is a usage error: its message and exit code 2, and nothing played.
expect "play with a bad move" $'lexa play: cannot read the move "QUIZ 8Q"\nexit 2' \
    "$("$lexa" --install "$install" play --racks aenquiz 'QUIZ 8Q' 2>&1; echo "exit $?")"

shown=$("$lexa" --install "$install" show "$fixture")
expect "show: row 8" '  8 . . . . . . . Q U I Z . . . .' "$(sed -n 9p <<<"$shown")"
expect "show: row 10" ' 10 . . . . . . . . . . s . . . .' "$(sed -n 11p <<<"$shown")"
expect "show: move 4" '   4. seat 1  LIOT(11H,0,AENR)  withdrawn' "$(grep '^   4\.' <<<"$shown")"
expect "show: scores" 'scores: 35 -23' "$(grep '^scores:' <<<"$shown")"
exit $failed
