// Moments-of-inertia program of the suite: pelvoran.dat in, pelvoran.out out,
// both in the working directory.
#include "common/failure.hpp"
#include "common/run_main.hpp"
#include "pelvoran/principal_moments.hpp"
#include "pelvoran/read_pelvoran_dat.hpp"
#include "pelvoran/write_pelvoran_out.hpp"

namespace {
const char* const usage =
    "usage: pelvoran\n"
    "Centre of mass, principal moments of inertia and rotational constants of the\n"
    "geometry in pelvoran.dat, written to pelvoran.out (both in the working folder).\n"
    "Exit status: 0 done, 1 bad input, 2 a file that cannot be read or written.\n";
}  // namespace

int main(int argc, char** argv) {
  return suite::run_main("pelvoran", usage, argc, argv, [](const std::vector<std::string>& args) {
    // The file names are fixed below, so an argument is refused rather than silently ignored.
    if (!args.empty()) throw suite::InputError("", 0, "pelvoran takes no file names (try --help)");
    const auto mol = pelvoran::read_pelvoran_dat("pelvoran.dat");
    const auto inertia = pelvoran::principal_moments(mol.atoms);
    // Writing comes last, so an exception from the reader or the solver skips it. mol must be the
    // molecule that inertia was computed from, because inertia.centred holds one entry per atom in
    // the order of mol.atoms.
    pelvoran::write_pelvoran_out("pelvoran.out", mol, inertia);
  });
}
