#include "writers/writevimbre.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "readers/calcrotor.hpp"
#include "readers/extractdatapelvoran.hpp"
#include "textio/fixed_text.hpp"
#include "textio/layout.hpp"
#include "textio/text_file.hpp"
#include "writers/therm_lines.hpp"
#include "writers/writefreq.hpp"

namespace x2q {

namespace {

// Hartree to the unit of `eunit`. The kcal and cm-1 factors are the
// single-precision values of 627.51 and 219474.6, kept for identical results.
double energy_factor(std::string_view eunit) {
  if (text_equal(eunit, "KJOU")) return 2625.5;
  if (text_equal(eunit, "CM-1")) return 219474.59375;
  return 627.510009765625;
}

// vimbre knows atm, bar and mcc; anything else (torr included) becomes bar.
std::string pressure_keyword(const std::string& punit) {
  for (std::string_view known : {"ATM", "atm", "BAR", "bar", "MCC", "mcc"})
    if (text_equal(punit, known)) return punit;
  return "BAR ";
}

}  // namespace

void writevimbre(const Species& sp, double eref, std::string_view eunit, std::int32_t ntemp, std::string_view templist,
                 std::string_view punit) {
  const std::string unit = fixed(eunit, 4);
  const double factor = energy_factor(unit);
  const std::string pkey = pressure_keyword(fixed(punit, 4));

  TextFile out("vimbre.dat", OpenMode::CreateOrReplace);
  out.write_free({unit, std::string("  "), pkey});
  out.write_free({ntemp});
  out.write_free({fixed(templist, 72)});
  out.write_free({std::int32_t{1}});  // one species block

  const PrincipalMoments pm = extractdatapelvoran(sp.file);
  const RotorMoments rotors = calcrotor(pm.first, pm.second, pm.third);
  sp.data_complaint.raise_if_any();

  const double erel = (sp.ezpe - eref) * factor;
  // One line per frequency and per rotor that is present.
  const std::int32_t nblock = static_cast<std::int32_t>(sp.freqs.size() + sp.internal_rotors.size()) + 2 -
                              (rotors.krotor == 0.0 ? 1 : 0) - (rotors.rotor2d == 0.0 ? 1 : 0);

  out.write_layout(therm::species_layout(), {std::string("none  "), base_name(sp.file), std::string(" "), erel});
  out.write_free({fixed(sp.stoich, 50)});
  for (int i = 0; i < 3; ++i) out.write_free({std::string(" Comment line...")});
  // Symmetry number, the optical-isomer count (1 unless worked out from the
  // geometry on request: otherwise checked by hand) and the number of
  // electronic levels (1 unless tabulated levels were asked for).
  const int isomers = sp.optical_isomers.value_or(1);
  const std::size_t nlevels = std::max<std::size_t>(1, sp.electronic_levels.size());
  out.write_layout(therm::symmetry_layout(), {std::int32_t{sp.symnum.value_or(1)},
                                              "   " + std::to_string(isomers) + "   " + std::to_string(nlevels) + " "});
  if (sp.electronic_levels.empty()) {
    // The electronic ground level: energy 0.0, degeneracy the multiplicity.
    out.write_free({std::string("0.0 "), std::int32_t{sp.mult}});
  } else {
    // One level a line; the multiplicity, which the template carries, after
    // the ground level in a comment vimbre passes over.
    for (std::size_t i = 0; i < sp.electronic_levels.size(); ++i) {
      const LevelLine& l = sp.electronic_levels[i];
      char energy[32];
      std::snprintf(energy, sizeof energy, "%.4f ", l.energy);
      std::vector<Item> items = {std::string(i == 0 ? "0.0 " : energy), std::int32_t{l.degeneracy}};
      if (i == 0) items.push_back(therm::kMultiplicityComment + std::to_string(sp.mult));
      out.write_free(items);
    }
  }
  out.write_layout(therm::block_count_layout(), {nblock, std::string(" 'HAR'     AMUA")});
  writefreq(out, sp.freqs, rotors.krotor, rotors.rotor2d, sp.internal_rotors);
  out.close();
}

}  // namespace x2q
