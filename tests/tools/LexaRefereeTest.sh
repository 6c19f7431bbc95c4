#!/usr/bin/env bash
# lexa referee: whole games of computer seats on the program folder's word list, each move in
# long form, then the final scores; --check plays the seed again on one thread and must agree.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
for levels in 1500,1600 1200,1500,1800; do
    output=$("$lexa" --install "$install" referee --levels "$levels" --seed 3 --check)
    seats=$(tr ',' '\n' <<<"$levels" | wc -l)
    final=$(tail -n 1 <<<"$output")
    if ! grep -Eq "^final:( -?[0-9]+){$seats}\$" <<<"$final"; then
        printf 'lexa referee --levels %s ended with:\n%s\n' "$levels" "$final" >&2
        exit 1
    fi
    moves=$(head -n -1 <<<"$output")
    if [ "$(wc -l <<<"$moves")" -lt 6 ] ||
        grep -Evq '^([A-Z]+\([0-9]+[A-O],-?[0-9]+(,[A-Z?]+)?\)|[A-Z]+\([A-O][0-9]+,-?[0-9]+(,[A-Z?]+)?\)|Pass\(0(,[A-Z?]+)?\)|Exch-[A-Z?]+\(0(,[A-Z?]+)?\))$' <<<"$moves"; then
        printf 'lexa referee --levels %s printed moves:\n%s\n' "$levels" "$moves" >&2
        exit 1
    fi
    again=$("$lexa" --install "$install" referee --levels "$levels" --seed 3)
    if [ "$again" != "$output" ]; then
        echo "lexa referee --levels $levels gave another game for the same seed" >&2
        exit 1
    fi
done
for bad in "--levels 1500 --seed 3" "--levels 1500,1600" "--levels 1,2,3,4,5 --seed 1" "--seed x"; do
    # shellcheck disable=SC2086
    if "$lexa" --install "$install" referee $bad 2>/dev/null; then
        echo "lexa referee $bad was accepted" >&2
        exit 1
    fi
done
