#!/bin/sh
# Every C++ file of the tree as .clang-format lays it out; names those that differ.
cf=${1:-clang-format}
cd "$(dirname "$0")/.." || exit 2
files=$(find src tests suite fuzz bench -name '*.cpp' -o -name '*.hpp')
# shellcheck disable=SC2086
if ! out=$("$cf" --dry-run --Werror $files 2>&1); then
  printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/not formatted: \1/p' | sort -u
  echo "run clang-format -i on the files named"
  exit 1
fi
echo "every C++ file follows .clang-format"
