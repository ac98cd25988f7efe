// kortal: sums and densities of states of one species from kortal.dat.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/failure.hpp"
#include "common/run_main.hpp"
#include "kortal.hpp"

namespace {

const char* const usage =
    "usage: kortal [input]\n"
    "Sums and densities of states of one species, from input (default kortal.dat)\n"
    "into <species name>.dens, with a short summary on standard output.\n"
    "Exit status: 0 done, 1 bad input, 2 a file that cannot be read or written.\n";

void run(const std::vector<std::string>& args) {
  if (args.size() > 1) throw suite::InputError("", 0, "more than one input file given (try --help)");
  const std::string path = args.empty() ? "kortal.dat" : args[0];
  const kortal::KortalInput in = kortal::read_kortal_dat(path);
  const auto energies = kortal::row_energies(in.grain);
  const double top = energies.empty() ? 0.0 : energies.back();
  kortal::StateCount sc;
  try {
    sc = kortal::count_states(in.dofs, in.grain.egrain, top);
  } catch (const std::invalid_argument& e) {
    throw suite::InputError(path, 0, e.what());
  }
  const auto rows = kortal::density_table(sc, in.grain);
  for (const auto& r : rows)
    if (!std::isfinite(r.w) || !std::isfinite(r.rho))
      throw suite::InputError(path, 0, "the number of states overflows a double below the last row");
  const std::string out = in.name + ".dens";
  kortal::write_dens(out, in, rows);

  int nvib = 0, nq = 0, nrot = 0;
  for (const auto& d : in.dofs)
    (d.kind == kortal::DofKind::vib ? nvib : d.kind == kortal::DofKind::qrot ? nq : nrot) += 1;
  std::printf("kortal: %s: %d degrees of freedom (%d vib, %d qrot, %d rot), grain %g cm-1\n", in.name.c_str(), in.count,
              nvib, nq, nrot, in.grain.egrain);
  if (!rows.empty())
    std::printf("kortal: at %.4f cm-1: rho %.6E per cm-1, W %.6E\n", rows.back().energy, rows.back().rho,
                rows.back().w);
  std::printf("kortal: wrote %s (%zu rows)\n", out.c_str(), rows.size());
}

}  // namespace

int main(int argc, char** argv) { return suite::run_main("kortal", usage, argc, argv, run); }
