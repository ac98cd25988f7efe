#!/bin/sh
# Runs the commands the READMEs show, as written there, in fresh folders, with
# the build's programs in place of /path/to/build/bin. Fails when a command
# is no longer in its README or does not do what the README says.
#   sh scripts/readme_examples.sh <build-bin-dir> [1: the real logs are required]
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
# README.md, the two worked examples of --check, on the real logs when they are here.
logs=${X2Q_GAUSSIAN_DIR:-$top/../shared/gaussian}
if [ -f "$logs/butadiene12.log" ] && [ -f "$logs/butadiene12_scan_1_2.log" ] && [ -f "$logs/c2h4.log" ]; then
  shown README.md '$ x2quindarol --check butadiene12.log --scan butadiene12_scan_1_2.log'
  shown README.md '$ x2quindarol --check c2h4.log'
  shown README.md '$ x2quindarol --symmetry=geometry --energy=composite c2h4.log'
  mkdir "$work/check" && cd "$work/check" && cp "$logs/butadiene12.log" "$logs/butadiene12_scan_1_2.log" "$logs/c2h4.log" . || exit 2
  PATH="$bin:$PATH"
  x2quindarol --check butadiene12.log --scan butadiene12_scan_1_2.log > rotor.out 2>&1 || { cat rotor.out; fail "the rotor example failed"; }
  x2quindarol --check c2h4.log > c2h4.out 2>&1 || { cat c2h4.out; fail "the ethylene check failed"; }
  x2quindarol c2h4.log > plain.out 2> plain.err || { cat plain.out plain.err; fail "the plain ethylene run failed"; }
  x2quindarol --symmetry=geometry --energy=composite c2h4.log > run.out 2> run.err || { cat run.out run.err; fail "the ethylene run failed"; }
  # Lines the README shows whole, as the program prints them.
  same() {
    shown README.md "$2"
    grep -qxF -- "$2" "$1" || fail "the program no longer prints, as README.md shows: $2"
  }
  same rotor.out '  rotor 1: bond 1-2 (1.504 A), top 1 5 6 7, rotor symmetry number 3'
  same rotor.out '    reduced moment I(2,3) 2.4988 amu A^2; top about the bond 3.1420 amu A^2'
  same rotor.out '    torsional mode 1 at 167.69 cm-1, overlap 0.989'
  same rotor.out '    scan: 13 points; V0/2 (1 - cos 3 phi): V0 6.493 kJ/mol (1.552 kcal/mol), rms 0.183 kJ/mol'
  same rotor.out '    as a hindered rotor instead of a vibration: ZPE change -0.0063 kcal/mol'
  same rotor.out '      T 298.15 K: dS 0.299 cal/mol/K, dCp -0.069 cal/mol/K, d(H-H0) 0.0386 kcal/mol'
  same c2h4.out '  symmetry (geom.)   D2h, symmetry number 4, not chiral (tolerance 0.05 A)'
  same c2h4.out '  warning: the output gives rotational symmetry number 1, the geometry has 4 (D2h): use --symmetry=geometry'
  shown README.md '$ x2quindarol c2h4.log'
  same plain.err "x2quindarol: note: 'c2h4.log': the output holds the CBS-QB3 0 K energy -78.416641 hartree; E+ZPE -78.563169 is used (--energy=composite uses the CBS-QB3 energy)"
  same plain.err "x2quindarol: note: 'c2h4.log': the output gives rotational symmetry number 1, the geometry has 4 (D2h); the output's is used (--symmetry=geometry uses the geometry's)"
  same run.err "x2quindarol: note: 'c2h4.log': the CBS-QB3 0 K energy -78.416641 hartree is used in place of E+ZPE -78.563169"
  same run.err "x2quindarol: note: 'c2h4.log': rotational symmetry number 4 (D2h) from the geometry in place of 1"
  tr -d '\r' < c2h4.therm | sed -n 10p | grep -qx '  4   1   1 ' || fail "c2h4.therm line 10 is not what README.md shows"
  # The rotor example's entropies as vimbre prints them, with the vibration and
  # with the free rotor in its place: at 1 atm (a single-file run's .therm) and at 1 bar.
  shown README.md 'S(298 K) 70.18 cal/mol/K instead of 69.29 at 1 atm'
  shown README.md '(a batch with the default 1 bar gives 70.205 and 69.315)'
  x2quindarol butadiene12.log > bd.out 2>&1 || { cat bd.out; fail "the single-file run on butadiene12.log failed"; }
  entropy() { # unit, rotor line or "", digits
    tr -d '\r' < butadiene12.therm | sed "1s/ATM/$1/" |
      if [ -n "$2" ]; then sed "s/^  1   vib       167.6936  0.0    1\$/$2/"; else cat; fi > vimbre.dat
    vimbre > /dev/null 2>&1 || fail "vimbre failed on the rotor example"
    awk -v d="$3" '/^T\(K\)/ { getline; printf "%.*f", d, $3 }' vimbre.out
  }
  # The man page's exit status of --check for a scan that cannot be read.
  shown x2quindarol.1 'without exactly one, a scan that cannot be read or turns no rotor of its'
  x2quindarol --check butadiene12.log --scan absent_scan.log > scan.out 2>&1
  [ $? -eq 1 ] || { cat scan.out; fail "--check with a scan that cannot be read does not exit 1 as x2quindarol.1 says"; }
  qrot='  1   qrot      2.4988    3.0    1'
  shown README.md "is \`$qrot\`"
  got="$(entropy ATM "$qrot" 2)/$(entropy ATM "" 2) $(entropy BAR "$qrot" 3)/$(entropy BAR "" 3)"
  [ "$got" = "70.18/69.29 70.205/69.315" ] || fail "vimbre gives $got for the rotor example, not what README.md shows"
  # README.md, "Rotors in a run".
  shown README.md '$ x2quindarol --rotors=auto --scan butadiene12.log=butadiene12_scan_1_2.log butadiene12.log'
  shown README.md '$ x2quindarol --rotors=free butadiene12.log'
  x2quindarol --rotors=auto --scan butadiene12.log=butadiene12_scan_1_2.log butadiene12.log > auto.out 2> auto.err ||
    { cat auto.out auto.err; fail "the --rotors=auto example failed"; }
  grep -qF "the vibration 167.6936 cm-1 (mode 1) is kept, as without --rotors" auto.err ||
    fail "the --rotors=auto example no longer keeps the vibration, as README.md shows"
  x2quindarol --rotors=free butadiene12.log > free.out 2> free.err || { cat free.out free.err; fail "the --rotors=free example failed"; }
  rotor_line=' 24   qrot    2.4988      3.0    1      ! 1D internal rotor'
  shown README.md "$rotor_line"
  tr -d '\r' < butadiene12.therm | grep -qxF -- "$rotor_line" || fail "butadiene12.therm lacks the rotor line README.md shows"
  cd "$top" || exit 2
else
  # Counted as skipped (77), or with the data required (second argument 1) a failure.
  echo "readme_examples: the Gaussian logs are not in $logs (set X2Q_GAUSSIAN_DIR); the --check examples are not run"
  [ "${2:-0}" = 1 ] && exit 1
  exit 77
fi
echo "README commands run as written"
