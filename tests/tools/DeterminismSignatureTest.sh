#!/usr/bin/env bash
# The computer player's moves for fixed seeds are those of the committed signature; the header of
# scripts/determinism-signature says how to remake it when moves are meant to change.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
signature=$1
lexa=$2
install=$3
expected=$4
diff -u "$expected" <("$signature" "$lexa" "$install") ||
    { echo "the computer player's moves changed: see scripts/determinism-signature" >&2; exit 1; }
