#!/bin/sh
# Runs the main job on the bundled example with the stand-in suite first on PATH.
set -eu
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$top/$build/bin" && pwd)
demo="$top/$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp "$top"/examples/*.log "$top/examples/sorvantelic.cfg" "$demo"/
cd "$demo"
echo "Running x2quindarol in $demo"
echo
# The bundled configuration is kept: answer the overwrite question with n.
status=0
printf 'n\n' | PATH="$bin:$PATH" "$bin/x2quindarol" || status=$?
echo
echo "Exit status: $status"
echo "Template:        $demo/quindarol.dat"
echo "Species copies:  $demo/*.coords *.coords.out *.vibs *.therm *.therm.out"
echo "Energies list:   $demo/energies"
echo
echo "First lines of quindarol.dat:"
head -n 12 quindarol.dat | tr -d '\r'
exit "$status"
