#!/usr/bin/env bash
# The review of saved games through the lexa command line, as the committed texts have them:
# every page of every move of a game with every kind of record, and one endgame move.
set -euo pipefail
lexa=$1
install=$2
fixtures=$3
review() { "$lexa" --install "$install" review "$@"; }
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
