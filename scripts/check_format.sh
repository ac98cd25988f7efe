#!/bin/sh
# Every C++ file of the tree as .clang-format lays it out; lists those that differ.
cf=${1:-clang-format}
cd "$(dirname "$0")/.." || exit 2
bad=0
for f in $(find src tests suite fuzz bench -name '*.cpp' -o -name '*.hpp'); do
  if ! "$cf" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (clang-format -i $f)"
    bad=1
  fi
done
[ $bad -eq 0 ] && echo "every C++ file follows .clang-format"
exit $bad
