// kortal: sums and densities of states of one species from kortal.dat.
#include <cstdio>
#include <exception>
#include <iostream>

#include "kortal.hpp"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "kortal.dat";
  try {
    kortal::KortalInput in = kortal::readkortaldat(path);
    const auto energies = kortal::rowenergies(in.grain);
    const double top = energies.empty() ? 0.0 : energies.back();
    kortal::StateCount sc = kortal::countstates(in.dofs, in.grain.egrain, top);
    auto rows = kortal::densitytable(sc, in.grain);
    const std::string out = in.name + ".dens";
    kortal::writedens(out, in, rows);

    int nvib = 0, nq = 0, nrot = 0;
    for (const auto& d : in.dofs)
      (d.kind == kortal::DofKind::vib ? nvib : d.kind == kortal::DofKind::qrot ? nq : nrot) += 1;
    std::printf("kortal: %s: %d degrees of freedom (%d vib, %d qrot, %d rot), grain %g cm-1\n",
                in.name.c_str(), in.count, nvib, nq, nrot, in.grain.egrain);
    if (!rows.empty())
      std::printf("kortal: at %.4f cm-1: rho %.6E per cm-1, W %.6E\n", rows.back().energy, rows.back().rho,
                  rows.back().w);
    std::printf("kortal: wrote %s (%zu rows)\n", out.c_str(), rows.size());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kortal: " << e.what() << "\n";
    return 1;
  }
}
