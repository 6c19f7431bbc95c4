#!/usr/bin/env bash
# A test program split into CTest entries by gtest filters runs each of its tests exactly once:
# the tests the filters select, with those none selects, are the program's whole list.
# Usage: CheckShards.sh PROGRAM FILTER...
set -euo pipefail
program=$1
shift
list() {
    "$program" --gtest_list_tests "$@" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
}
whole=$(list | sort)
named=$(IFS=:; echo "$*")
shards=$(for filter in "$@"; do list --gtest_filter="$filter"; done
         list --gtest_filter=-"$named")
if [ "$(sort <<<"$shards")" != "$whole" ]; then
    echo "the shards of $program do not run each test once:" >&2
    diff <(echo "$whole") <(sort <<<"$shards") >&2 || true
    exit 1
fi
for filter in "$@"; do
    [ -n "$(list --gtest_filter="$filter")" ] || { echo "filter $filter selects no test" >&2; exit 1; }
done
echo "$(wc -l <<<"$whole") tests in $(($# + 1)) shards"
