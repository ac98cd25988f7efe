#!/bin/sh
# Runs the benchmarks of a Release build configured with -DX2Q_BENCH=ON and
# prints their ratios. Benchmarks report; they do not fail on a missed goal.
#
#   sh scripts/bench.sh <build-dir>
#
# Real logs come from X2Q_GAUSSIAN_DIR (default ../shared/gaussian beside the
# source tree), else from examples/; the other programs' outputs from X2Q_QM_DIR
# (default ../shared/qm). Work folders are made under TMPDIR (default
# /tmp); the batch cost is also measured on /dev/shm when it exists, which
# separates the converter's own work from what the file system adds.
set -u

build=$(cd "${1:?usage: bench.sh <build-dir>}" && pwd) || exit 2
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/bin
gaussian=${X2Q_GAUSSIAN_DIR:-$src/../shared/gaussian}
tmp=${TMPDIR:-/tmp}

for p in bench_readers bench_program_readers bench_symmetry bench_torsions bench_batch bench_kortal x2q_batchrun x2quindarol pelvoran kortal vimbre; do
  if [ ! -x "$bin/$p" ]; then
    echo "bench.sh: $bin/$p not built (configure with -DX2Q_BENCH=ON)" >&2
    exit 2
  fi
done

# One reaction's species, so that relative energies stay in their columns.
if [ -f "$gaussian/ch4.log" ]; then
  large_sources="$gaussian/ch4.log"
  batch_logs=""
  for s in ch4 ch3 nh2 nh3 ts1; do
    [ -f "$gaussian/$s.log" ] && batch_logs="$batch_logs $gaussian/$s.log"
  done
else
  large_sources=$(ls "$src"/examples/*.log 2>/dev/null)
  batch_logs=$large_sources
fi
if [ -z "$large_sources" ]; then
  echo "bench.sh: no Gaussian logs in $gaussian or $src/examples" >&2
  exit 2
fi

failed=0
out=$(mktemp "$tmp/x2q-bench-XXXXXX") || exit 2
trap 'rm -f "$out"' EXIT

echo "== reader throughput (about 100 MB log) =="
readers_ok=0
for f in $large_sources; do
  if "$bin/bench_readers" "$f" 100 3 > "$out" 2>&1; then
    readers_ok=1
    break
  fi
done
cat "$out"
[ $readers_ok -eq 1 ] || failed=1
reader_ratio=$(sed -n 's/^reader\/floor ratio (cpu.*): //p' "$out")

# Every program's reader, with its peak memory at the full size and at a
# quarter of it (equal peaks: memory independent of the file's size).
qm=${X2Q_QM_DIR:-$src/../shared/qm}
echo
echo "== every program's reader (about 100 MB output each) =="
if [ -d "$qm" ]; then
  "$bin/bench_program_readers" "$qm" 100 3 || failed=1
else
  echo "no folder of real outputs ($qm): not measured"
fi

echo
echo "== symmetry search: about 150 atoms, Ih down to C1 =="
"$bin/bench_symmetry" 5 > "$out" 2>&1 || failed=1
cat "$out"
symmetry_ms=$(sed -n 's/^slowest molecule of about 150 atoms, all three tolerances: \([0-9.]*\) ms.*/\1/p' "$out")

result() { sed -n 's/^RESULT //p' "$out"; }
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
percent() { awk -v s="$1" 'BEGIN { printf "%.1f%%", 100 * s }'; }

echo
echo "== torsional modes: n-alkanes up to 2,000 atoms; --check against reading, 302 atoms =="
"$bin/bench_torsions" 2000 > "$out" 2>&1 || failed=1
grep -v '^RESULT' "$out"
torsion_result=$(sed -n 's/^RESULT //p' "$out")

echo
echo "== batch cost: 200 species (work folder under $tmp) =="
# shellcheck disable=SC2086
TMPDIR=$tmp "$bin/bench_batch" --binary "$bin" 200 $batch_logs > "$out" 2>&1 || failed=1
cat "$out"
share_tmp=$(field "$(result)" share)

share_shm=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  echo
  echo "== batch cost: 200 species (work folder under /dev/shm) =="
  # shellcheck disable=SC2086
  TMPDIR=/dev/shm "$bin/bench_batch" "$bin" 200 $batch_logs > "$out" 2>&1 || failed=1
  cat "$out"
  share_shm=$(field "$(result)" share)
fi

echo
echo "== soak: peak memory for 100 and 1,000 species =="
rss=""
for n in 100 1000; do
  # shellcheck disable=SC2086
  TMPDIR=$tmp "$bin/bench_batch" "$bin" $n $batch_logs > "$out" 2>&1 || failed=1
  grep -E '^batch of|peak RSS' "$out"
  rss="$rss $(field "$(result)" own_maxrss_kb)"
done

echo
echo "== kortal: state count and whole run against a plain loop (dvb, 1 cm-1 grain) =="
"$bin/bench_kortal" "$bin" > "$out" 2>&1 || failed=1
grep -v '^RESULT' "$out"
kortal_result=$(result)

echo
echo "== summary =="
echo "reader/floor (cpu): ${reader_ratio:-not measured}"
echo "symmetry search, about 150 atoms, three tolerances: ${symmetry_ms:-?} ms (goal: well under 1000 ms)"
printf 'batch, converter share of CPU: %s under %s' "$( [ -n "$share_tmp" ] && percent "$share_tmp" || echo '?')" "$tmp"
[ -n "$share_shm" ] && printf ', %s under /dev/shm' "$(percent "$share_shm")"
echo " (goal < 10%)"
set -- $rss
echo "soak, converter peak RSS: ${1:-?} kB for 100 species, ${2:-?} kB for 1,000 species (flat: about equal)"
echo "torsional assignment, growth exponent up to 2,000 atoms: $(echo "$torsion_result" | tr ' ' '\n' | sed -n 's/^exponent=//p') (goal: no worse than N^2)"
echo "--check on a 302-atom alkane over its reading time: $(echo "$torsion_result" | tr ' ' '\n' | sed -n 's/^check_read_ratio=//p') (goal <= 3)"
echo "kortal, time per oscillator-grain step at 10^6 grains against 10^4: $(field "$kortal_result" step_ratio_1e6_1e4)x (goal <= 1.5x)"
echo "kortal, whole run against the plain loop: $(field "$kortal_result" run_ratio_1e5)x at 10^5 grains, $(field "$kortal_result" run_ratio_1e6)x at 10^6 (goal <= 10x)"
[ $failed -eq 0 ] || { echo "bench.sh: a benchmark did not run to its end" >&2; exit 1; }
