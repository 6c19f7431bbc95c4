#!/usr/bin/env bash
# lexa selfplay prints every move in long form and last "final: S1 S2"; the same seed plays the
# same game. lexa match prints its summary line last. The top rating's simulation and tree search
# are capped: the check is about what lexa prints, not how deep the player looks.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
game=$("$lexa" --install "$install" selfplay --levels 2140,1116 --seed 7 --sim-iterations 4 --tree-expansions 50)
again=$("$lexa" --install "$install" selfplay --levels 2140,1116 --seed 7 --sim-iterations 4 --tree-expansions 50)
[ "$game" = "$again" ] || { echo "the same seed played another game" >&2; exit 1; }
last=$(tail -n 1 <<<"$game")
[[ "$last" =~ ^final:\ -?[0-9]+\ -?[0-9]+$ ]] || { echo "last line: $last" >&2; exit 1; }
moves=$(head -n -1 <<<"$game")
if grep -vE '^([A-Z]+\(([0-9]+[A-O]|[A-O][0-9]+),[0-9]+(,[A-Z?]+)?\)|Pass\(0(,[A-Z?]+)?\)|Exch-[A-Z?]+\(0(,[A-Z?]+)?\))$' <<<"$moves"; then
    echo "moves not in long form" >&2
    exit 1
fi
match=$("$lexa" --install "$install" match --levels 2140,132 --games 4 --seed 1 --jobs 2 \
    --sim-iterations 4 --tree-expansions 50)
[[ "$match" =~ ^match:\ games\ 4\ wins\ [0-9.]+\ [0-9.]+\ spread\ -?[0-9.]+\ se\ [0-9.]+\ score\ [0-9.]+\ [0-9.]+\ bingos\ [0-9.]+\ [0-9.]+\ passes-exchanges\ [0-9.]+%\ [0-9.]+%$ ]] ||
    { echo "lexa match printed: $match" >&2; exit 1; }
