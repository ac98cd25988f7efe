#include <cstdio>

#include "common/files.hpp"
#include "kortal.hpp"

namespace kortal {

namespace {
std::string format(const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}
}  // namespace

std::string format_dens(const KortalInput& in, const std::vector<DensRow>& rows) {
  std::string out;
  out.reserve(200 + 64 * (in.dofs.size() + rows.size()));
  auto line = [&](const std::string& s) { out += s + "\r\n"; };
  line(" Sums and densities of states");
  line(" Title: " + in.title);
  line(" Species: " + in.name);
  line(format(" Degrees of freedom read: %d", in.count));
  for (size_t k = 0; k < in.dofs.size(); ++k) {
    const Dof& d = in.dofs[k];
    if (d.kind == DofKind::vib)
      line(format(" %4zu  %-4s  frequency %12.4f cm-1  anharmonicity %10.4f cm-1  degeneracy %d", k + 1,
                  suite::dof_keyword(d.kind), d.frequency, d.anharmonicity, d.degeneracy));
    else
      line(format(" %4zu  %-4s  moment %12.4f amu*A^2  symmetry %6.2f  dimension %d%s", k + 1,
                  suite::dof_keyword(d.kind), d.moment, d.symmetry, d.dimension,
                  d.moment > 0.0 ? "" : "  (moment 0: ground level only)"));
  }
  line(format(" Energy grain %g cm-1, Imax1 %d, Isize %d, Emax2 %g cm-1", in.grain.egrain, in.grain.imax1,
              in.grain.isize, in.grain.emax2));
  line(" Energies in cm-1 from the zero-point level; rho in states per cm-1; W states up to E");
  line("I  E(cm-1)  rho  W");
  for (const DensRow& r : rows) line(format("%6d  %14.4f  %18.10E  %18.10E", r.index, r.energy, r.rho, r.w));
  return out;
}

void write_dens(const std::string& path, const KortalInput& in, const std::vector<DensRow>& rows) {
  suite::write_file(path, format_dens(in, rows));
}

}  // namespace kortal
