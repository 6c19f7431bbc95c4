#!/usr/bin/env bash
# The training commands of lexa: the review of saved games as the committed texts have them
# (every page of every move of a game with every kind of record, and one endgame move), the error
# analysis of a saved game and a lesson's round.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
lexa=$1
install=$2
fixtures=$3
run() { "$lexa" --install "$install" "$@"; }
review() { run review "$@"; }
same() {
    local expected=$1
    shift
    diff -u "$fixtures/$expected" <(review "$@") ||
        { echo "lexa review $* differs from $expected" >&2; exit 1; }
}

same game-every-record.review.txt "$fixtures/game-every-record.txt"
same game-endgame.review.txt --move 25 "$fixtures/game-endgame.txt"
for bad in "/nonexistent/game.txt" "--move 99 $fixtures/game-endgame.txt" "--move x"; do
    # shellcheck disable=SC2086
    if review $bad 2>/dev/null; then
        echo "lexa review $bad succeeded" >&2
        exit 1
    fi
done

analysis=$(run analyze "$fixtures/game-every-record.txt")
grep -q '^Your play in your first game is of about [0-9]* caliber' <<<"$analysis" ||
    { echo "lexa analyze: no rating"$'\n'"$analysis" >&2; exit 1; }
grep -q '^The mini-game that best addresses these errors is ' <<<"$analysis" ||
    { echo "lexa analyze: no recommendation"$'\n'"$analysis" >&2; exit 1; }
[ "$(run lesson 5 --seed 1 | head -1)" = "lesson 5 type 3" ] || { echo "lexa lesson 5: no round" >&2; exit 1; }
