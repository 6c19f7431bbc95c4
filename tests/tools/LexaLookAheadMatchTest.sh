#!/usr/bin/env bash
# Rung 1 of the ladder looks ahead two plies with 8 to 16 tiles unseen; in paired games with
# fixed seeds it must score at least as well as rung 2, the static player below it.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
match=$("$lexa" --install "$install" match --levels 2100,2064 --games 100 --seed 1 --jobs 8)
echo "$match"
[[ "$match" =~ spread\ (-?[0-9.]+)\ se\ ([0-9.]+) ]] || { echo "lexa match printed: $match" >&2; exit 1; }
spread=${BASH_REMATCH[1]}
awk -v spread="$spread" 'BEGIN { exit !(spread >= 0) }' ||
    { echo "the look-ahead lost to the static rung below it: spread $spread" >&2; exit 1; }
