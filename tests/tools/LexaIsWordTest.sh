#!/usr/bin/env bash
# lexa isword on the program folder's full word list: one line per word, the word then 1 or 0.
set -euo pipefail
lexa=$1
install=$2
expected=$'quiz 1\ncat 1\ncatx 0'
actual=$("$lexa" --install "$install" isword quiz cat catx)
if [ "$actual" != "$expected" ]; then
    printf 'lexa isword printed:\n%s\nexpected:\n%s\n' "$actual" "$expected" >&2
    exit 1
fi
