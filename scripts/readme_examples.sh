#!/bin/sh
# Runs the commands the READMEs show, as written there, in fresh folders, with
# the build's programs in place of /path/to/build/bin. Fails when a command
# is no longer in its README or does not do what the README says.
#   sh scripts/readme_examples.sh <build-bin-dir>
set -u
bin=$(cd "${1:?usage: readme_examples.sh <build-bin-dir>}" && pwd) || exit 2
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
fail() { echo "readme_examples: $*" >&2; exit 1; }
shown() { grep -qF -- "$2" "$top/$1" || fail "$1 no longer shows: $2"; }

# examples/README.md, "Trying it by hand".
shown examples/README.md 'mkdir /tmp/try && cp examples/*.log examples/sorvantelic.cfg /tmp/try && cd /tmp/try'
shown examples/README.md 'export PATH=/path/to/build/bin:$PATH'
shown examples/README.md 'echo n | x2quindarol '
shown examples/README.md 'x2quindarol h2.log '
(
  cd "$top" && mkdir "$work/try" && cp examples/*.log examples/sorvantelic.cfg "$work/try" && cd "$work/try" || exit 1
  export PATH="$bin:$PATH"
  echo n | x2quindarol > batch.out 2>&1 || { cat batch.out; exit 1; }
  x2quindarol h2.log > single.out 2>&1 || { cat single.out; exit 1; }
  test -s quindarol.dat && test -s h2.therm.out
) || fail "the examples/README.md commands failed"

# README.md, "Running from a script": in a folder with a configuration and in one without.
shown README.md "printf 'n\\n' | x2quindarol"
shown README.md "if [ -e sorvantelic.cfg ]; then overwrite='y\\n'; else overwrite=''; fi"
shown README.md 'printf "${overwrite}y\nch4.log\nWELL\n0\n" | x2quindarol'
for with_cfg in yes no; do
  (
    mkdir "$work/$with_cfg" && cd "$work/$with_cfg" && cp "$top/examples/ch4.log" . || exit 1
    [ "$with_cfg" = yes ] && cp "$top/examples/sorvantelic.cfg" .
    export PATH="$bin:$PATH"
    if [ -e sorvantelic.cfg ]; then overwrite='y\n'; else overwrite=''; fi
    printf "${overwrite}y\nch4.log\nWELL\n0\n" | x2quindarol > run.out 2>&1 || { cat run.out; exit 1; }
    # The defaults and the one species, whatever the folder held before.
    tail -n 1 sorvantelic.cfg | tr -d '\r' | grep -qx '           1   ch4.log   WELL' || exit 1
    printf 'n\n' | x2quindarol > again.out 2>&1
    status=$?
    [ "$status" -eq 0 ] || { cat again.out; exit 1; }
  ) || fail "the README.md scripted example failed in a folder $( [ $with_cfg = yes ] && echo with || echo without) a configuration"
done
echo "README commands run as written"
