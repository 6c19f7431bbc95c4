#!/usr/bin/env bash
# The menu demonstration runs headless on its script through all its screens: what it prints
# (every activation and every value a screen reads) equals the expected text, and every snap
# of the script is an 800 x 600 PNG.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
demo=$1
script=$2
expected=$3
out=$4
rm -rf "$out"
mkdir -p "$out"
"$demo" --script "$script" --frames 600 --png-dir "$out" > "$out/printed.txt"
if ! diff -u "$expected" "$out/printed.txt"; then
    echo "menudemo printed other lines than $expected" >&2
    exit 1
fi
snaps=$(awk '$2 == "snap" { print $3 }' "$script")
for name in $snaps; do
    # The PNG signature, then the header chunk with the width and height.
    header=$(od -An -tx1 -N24 "$out/$name.png" | tr -d ' \n')
    if [ "$header" != "89504e470d0a1a0a0000000d494844520000032000000258" ]; then
        printf '%s is not an 800 x 600 PNG: %s\n' "$name" "$header" >&2
        exit 1
    fi
done
echo "wrote $(echo "$snaps" | wc -w) snaps to $out"
