#!/bin/sh
# After ctest: how many tests skipped and why, from ctest's JUnit report
# (--output-junit), and how to give the data tests their folders.
#   sh scripts/test_summary.sh <build-dir> <junit-file>
set -u
build=${1:?usage: test_summary.sh <build-dir> <junit-file>}
xml=${2:?usage: test_summary.sh <build-dir> <junit-file>}
[ -f "$xml" ] || exit 0

# A skipped test's reason: the line after gtest's "file:line: Skipped", else
# the first line it printed (a script that exits with the skip code).
reasons=$(awk '
  /<testcase / { skip = 0; why = ""; first = ""; prev = ""; out = 0 }
  /<skipped / { skip = 1 }
  /<system-out>/ { out = 1; sub(/.*<system-out>/, "") }
  out {
    line = $0
    sub(/<\/system-out>.*/, "", line)
    if (why == "" && prev ~ /: Skipped$/) why = line
    if (first == "" && line != "" && line !~ /^Running main|^Note: Google Test filter/) first = line
    prev = line
  }
  /<\/system-out>/ { out = 0 }
  /<\/testcase>/ && skip { r = why != "" ? why : first; print (r != "" ? r : "(no reason printed)") }
' "$xml" | sed 's/&quot;/"/g; s/&apos;/'"'"'/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g')

if [ -z "$reasons" ]; then
  echo "make test: no test skipped"
  exit 0
fi
count=$(printf '%s\n' "$reasons" | wc -l)
echo "make test: $count tests skipped:"
printf '%s\n' "$reasons" | sort | uniq -c | sort -rn | sed 's/^ */  /'
if printf '%s\n' "$reasons" | grep -q 'X2Q_'; then
  cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null; }
  cat <<MSG
The data tests read real outputs from these folders (as configured):
  X2Q_GAUSSIAN_DIR  $(cache X2Q_GAUSSIAN_DIR)${X2Q_GAUSSIAN_DIR:+ (environment: $X2Q_GAUSSIAN_DIR)}
  X2Q_QM_DIR        $(cache X2Q_QM_DIR)${X2Q_QM_DIR:+ (environment: $X2Q_QM_DIR)}
  X2Q_GOLDEN_DIR    $(cache X2Q_GOLDEN_DIR)
Point them at the data with the environment when the tests run
  X2Q_GAUSSIAN_DIR=/path/to/gaussian X2Q_QM_DIR=/path/to/qm make test
or in the CMake cache (the recorded outputs only there)
  make test CMAKE_ARGS="-DX2Q_GAUSSIAN_DIR=... -DX2Q_QM_DIR=... -DX2Q_GOLDEN_DIR=..."
With -DX2Q_REQUIRE_DATA=ON (as .ci/run sets it) a missing folder fails its tests.
MSG
fi
