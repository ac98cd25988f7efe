#include <charconv>
#include <cmath>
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

// out += v right-aligned in `width` as printf's "%*d", "%*.*f" or "%*.*E" writes
// it. std::to_chars gives the same digits, both rounding the exact binary value,
// in a tenth of the time: the table has a line per row, and at large counts the
// lines cost a tenth of a run. Values that are not finite take printf itself.
void put_right(std::string& out, const char* first, const char* last, int width) {
  if (last - first < width) out.append(static_cast<std::size_t>(width - (last - first)), ' ');
  out.append(first, last);
}

void put_int(std::string& out, int v, int width) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  put_right(out, buf, r.ptr, width);
}

void put_real(std::string& out, double v, int width, int precision, bool scientific) {
  char buf[512];
  if (!std::isfinite(v)) {
    const int n = std::snprintf(buf, sizeof buf, scientific ? "%*.*E" : "%*.*f", width, precision, v);
    out.append(buf, static_cast<std::size_t>(n));
    return;
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, v,
                               scientific ? std::chars_format::scientific : std::chars_format::fixed, precision);
  if (scientific)
    for (char* c = buf; c != r.ptr; ++c)
      if (*c == 'e') *c = 'E';
  put_right(out, buf, r.ptr, width);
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
  for (const DensRow& r : rows) {
    // "%6d  %14.4f  %18.10E  %18.10E"
    put_int(out, r.index, 6);
    out += "  ";
    put_real(out, r.energy, 14, 4, false);
    out += "  ";
    put_real(out, r.rho, 18, 10, true);
    out += "  ";
    put_real(out, r.w, 18, 10, true);
    out += "\r\n";
  }
  return out;
}

void write_dens(const std::string& path, const KortalInput& in, const std::vector<DensRow>& rows) {
  suite::write_file(path, format_dens(in, rows));
}

}  // namespace kortal
