#!/bin/sh
# Runs each fuzz target of a fuzz build (configured with -DX2Q_FUZZ=ON and clang)
# for a bounded time, starting from the committed seeds, seeds generated from
# the test fixtures and cuts of the real Gaussian logs. Fails when any target
# finds a crash, a leak, a hang or an input that exhausts memory.
#
#   sh scripts/fuzz.sh <build-dir> [seconds-per-target]     (0: replay the corpus only)
#
# Each target's corpus grows in <build-dir>/fuzz-run/<target>/corpus from run
# to run; crashing inputs land in <build-dir>/fuzz-run/<target>/artifacts/.
set -u

build=${1:?usage: fuzz.sh <build-dir> [seconds-per-target]}
seconds=${2:-20}
# The targets work in a private folder of their own: every path must be absolute.
build=$(cd "$build" && pwd) || exit 2
src=$(cd "$(dirname "$0")/.." && pwd)
gaussian=${X2Q_GAUSSIAN_DIR:-$src/../shared/gaussian}
work=$build/fuzz-run
# Every fuzz/fuzz_<name>.cpp is a target; its committed seeds are in fuzz/corpus/<name>/.
targets=$(cd "$src/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')

for t in $targets; do
  if [ ! -x "$build/bin/$t" ]; then
    echo "fuzz.sh: $build/bin/$t not built (configure with CXX=clang++ -DX2Q_FUZZ=ON)" >&2
    exit 2
  fi
done

# Fixture files by what reads them (the examples count as fixtures too).
fixtures() {
  [ -d "$src/tests/fixtures" ] || return 0
  find "$src/tests/fixtures" -type f -size -64k "$@"
}

# A real log cut to the lines the readers look at: the charge and stoichiometry
# lines, every orientation table, the optimisation marks, the frequency lines
# and the thermochemistry lines, with a few lines of context each.
cut_log() {
  awk '
    /^ Charge =|^ Stoichiometry|^ Optimization completed|^ Zero-point cor|^ Sum of electr|^ Rotational sy|^ ROTATIONAL SY/ { keep = 2 }
    /^ Frequencies --/ { keep = 4 }
    /^ Temperature / { keep = 3 }
    /orientation:/ { table = 1; dashes = 0 }
    table { print; if ($0 ~ /^ -----/ && ++dashes == 3) table = 0; next }
    keep > 0 { print; keep--; next }
    NR <= 10 { print }
  ' "$1"
}

seed_dir() {
  d=$work/$1/seeds
  rm -rf "$d"
  mkdir -p "$d"
  echo "$d"
}

generate_seeds() {
  for t in $targets; do seed_dir "$t" > /dev/null; done
  d=$(seed_dir fuzz_gaussian)
  if [ -d "$gaussian" ]; then
    for f in "$gaussian"/*.log; do
      [ -f "$f" ] && cut_log "$f" > "$d/cut-$(basename "$f")"
    done
  fi
  fixtures -name '*.log' -exec cp {} "$d/" \;
  for f in "$src"/examples/*.log; do
    [ -f "$f" ] && cp "$f" "$d/example-$(basename "$f")"
  done

  # A report, a line %%, then each of those logs.
  g=$d
  # The check reads the same logs.
  [ -d "$work/fuzz_check" ] && cp "$g"/* "$(seed_dir fuzz_check)/"

  d=$(seed_dir fuzz_inputwriters)
  for f in "$g"/*; do
    [ -f "$f" ] && { cat "$src/fuzz/corpus/report/report"; echo '%%'; cat "$f"; } > "$d/$(basename "$f")"
  done

  d=$(seed_dir fuzz_report)
  fixtures \( -name '*.out' -o -name '*.coords.out' \) -exec cp {} "$d/" \;

  d=$(seed_dir fuzz_config)
  fixtures \( -name '*.cfg' -o -name 'sorvantelic*' \) -exec cp {} "$d/" \;
  [ -f "$src/examples/sorvantelic.cfg" ] && cp "$src/examples/sorvantelic.cfg" "$d/example.cfg"

  # Configuration fixtures read free-form as an integer, a text and a 4-character text.
  d=$(seed_dir fuzz_readfree)
  i=0
  for f in $(fixtures \( -name '*.cfg' -o -name 'sorvantelic*' \)); do
    i=$((i + 1))
    { printf '\003\000\002\014'; cat "$f"; } > "$d/cfg-$i"
  done

  seed_dir fuzz_readlayout > /dev/null
}

mkdir -p "$work"
generate_seeds

if [ "$seconds" -gt 0 ] 2>/dev/null; then
  limit="-max_total_time=$seconds"
else
  limit="-runs=0"
fi

failed=""
for t in $targets; do
  corpus=$work/$t/corpus
  artifacts=$work/$t/artifacts
  mkdir -p "$corpus" "$artifacts"
  log=$work/$t/log
  committed=$src/fuzz/corpus/${t#fuzz_}
  [ -d "$committed" ] || committed=$work/$t/seeds
  "$build/bin/$t" $limit -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$committed" "$work/$t/seeds" \
    > "$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  size=$(find "$corpus" -type f | wc -l)
  if [ $rc -eq 0 ]; then
    echo "$t: ok, ${runs:-?} inputs run, corpus $size"
  else
    echo "$t: FAILED (exit $rc); log $log; inputs in $artifacts"
    grep -E '^==[0-9]+==|SUMMARY|runtime error|broken promise|Test unit written' "$log" | head -n 12
    failed="$failed $t"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz.sh: findings in:$failed" >&2
  exit 1
fi
echo "fuzz.sh: all targets clean"
