#!/bin/sh
# Installs the Debian packages a build lacks, when it can (as root, or through
# sudo without a password, on a machine with apt-get); otherwise stops at once
# with the exact command to run. `make demo`, `make test` and .ci/run share it.
#   install_deps.sh [demo|test|ci]
#     demo: what the programs need; test: and the tests; ci: and the fuzz and
#     reference tools CI runs.
set -eu
what=${1:-test}
need=""
want() { need="$need $1"; }
has_header() { [ -f "/usr/include/$1" ]; }

command -v cmake >/dev/null 2>&1 || want cmake
command -v g++ >/dev/null 2>&1 || want g++
command -v make >/dev/null 2>&1 || want make
has_header eigen3/Eigen/Dense || want libeigen3-dev
has_header nlohmann/json.hpp || want nlohmann-json3-dev
if [ "$what" != demo ]; then
  has_header gtest/gtest.h || want libgtest-dev
  has_header expat.h || want libexpat1-dev  # the tests read the diagram back as XML
  command -v python3 >/dev/null 2>&1 || want python3
fi
if [ "$what" = ci ]; then
  command -v gfortran >/dev/null 2>&1 || want gfortran
  command -v clang++ >/dev/null 2>&1 || want clang
  command -v clang-format >/dev/null 2>&1 || want clang-format
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || want libclang-rt-dev
fi
[ -n "$need" ] || exit 0

line="apt-get install -y$need"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "install_deps.sh: this build needs:$need (Debian package names); install them, then run make again" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run="sudo"
else
  echo "install_deps.sh: the build lacks:$need" >&2
  echo "run:  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "install_deps.sh: installing$need" >&2
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -q
# shellcheck disable=SC2086
$run apt-get install -y -q $need
