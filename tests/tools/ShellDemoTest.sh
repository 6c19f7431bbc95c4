#!/usr/bin/env bash
# The shell demonstration runs headless on its script: the pointer moves, two clicks, typing,
# the help opens and closes, and Escape ends it at frame 161; the last frame is written as an
# 800 x 600 PNG.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
demo=$1
script=$2
out=$3
mkdir -p "$out"
rm -f "$out/shelldemo.png"
summary=$("$demo" --script "$script" --frames 400 --png "$out/shelldemo.png")
expected="shelldemo: 161 frames, last message parameter 27"
if [ "$summary" != "$expected" ]; then
    printf 'shelldemo printed:\n%s\nexpected:\n%s\n' "$summary" "$expected" >&2
    exit 1
fi
# The PNG signature, then the header chunk with the width and height.
header=$(od -An -tx1 -N24 "$out/shelldemo.png" | tr -d ' \n')
if [ "$header" != "89504e470d0a1a0a0000000d494844520000032000000258" ]; then
    printf 'not an 800 x 600 PNG: %s\n' "$header" >&2
    exit 1
fi
echo "wrote $out/shelldemo.png"
