// The stand-ins' readers over arbitrary input: the first byte chooses the
// program (pelvoran.dat, kortal.dat or vimbre.dat), the rest is the file. What
// each program computes from an accepted input runs too (vimbre's thermal
// functions aside), so that an input the reader accepts but that the count
// cannot take, or takes too long over, is found. An input ends in a
// result or in a clean refusal (the suite's InputError); anything else escapes.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/failure.hpp"
#include "fuzzsupport.hpp"
#include "kortal.hpp"
#include "pelvoran/principal_moments.hpp"
#include "pelvoran/read_pelvoran_dat.hpp"
#include "pelvoran/write_pelvoran_out.hpp"
#include "vimbre/vimbre.hpp"

namespace {

void pelvoran_input(const std::string& text) {
  const auto mol = pelvoran::parse_pelvoran_dat(text, "pelvoran.dat");
  const auto inertia = pelvoran::principal_moments(mol.atoms);
  if (inertia.centred.size() != mol.atoms.size()) x2qfuzz::broken("a centred position per atom");
  if (pelvoran::format_pelvoran_out(mol, inertia).find("\r\nPRINCIPAL MOMENTS OF INERTIA") == std::string::npos)
    x2qfuzz::broken("the report has no moments line");
}

void kortal_input(const std::string& text) {
  const kortal::KortalInput in = kortal::parse_kortal_dat(text, "kortal.dat");
  if (static_cast<int>(in.dofs.size()) != in.count) x2qfuzz::broken("degree-of-freedom count out of step");
  if (kortal::count_steps(in) > kortal::max_steps) x2qfuzz::broken("the reader accepted more work than the limit");
  // The sanitizers slow the count some twenty times: counts near the limit
  // (a second or two natively) would pass for hangs here.
  if (kortal::count_steps(in) > kortal::max_steps / 20) return;
  const auto energies = kortal::row_energies(in.grain);
  if (static_cast<int>(energies.size()) != in.grain.isize) x2qfuzz::broken("a row per Isize");
  kortal::StateCount sc;
  try {
    sc = kortal::count_states(in.dofs, in.grain.egrain, energies.empty() ? 0.0 : energies.back());
  } catch (const std::invalid_argument& e) {
    x2qfuzz::broken("the count refused what the reader accepted");
  }
  const auto rows = kortal::density_table(sc, in.grain);
  double w = 0.0;
  for (const auto& r : rows) {
    if (!std::isfinite(r.w)) return;  // kortal stops here with a bad-input message
    // W is a sum of non-negative counts: it never falls, but for rounding.
    if (r.w < w * (1.0 - 1e-9) || r.rho < -1e-9 * std::fabs(r.w)) x2qfuzz::broken("W falls or rho is negative");
    w = r.w;
  }
  (void)kortal::format_dens(in, rows);
}

void vimbre_input(const std::string& text) {
  const vimbre::ThermInput in = vimbre::read_vimbre_dat(text, "vimbre.dat");
  if (in.species.empty() || in.temperatures.empty())
    x2qfuzz::broken("an accepted input without species or temperatures");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        pelvoran_input(text);
        break;
      case 1:
        kortal_input(text);
        break;
      default:
        vimbre_input(text);
        break;
    }
    x2qfuzz::report_end("result", "");
  } catch (const suite::InputError& e) {
    x2qfuzz::report_end("bad input", e.what());
  }
  return 0;
}
