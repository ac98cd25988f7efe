#include "analysis/thermochemistry/scale_factors.hpp"

#include <cctype>

namespace x2q {

namespace {

constexpr const char* kScottRadom =
    "A. P. Scott and L. Radom, J. Phys. Chem. 100, 16502 (1996): fundamental frequencies and ZPVE";
constexpr const char* kAnderssonUvdal =
    "M. P. Andersson and P. Uvdal, J. Phys. Chem. A 109, 2937 (2005): fundamental frequencies and ZPE";
constexpr const char* kCbsQb3 =
    "J. A. Montgomery, M. J. Frisch, J. W. Ochterski and G. A. Petersson, J. Chem. Phys. 110, 2822 (1999): "
    "the CBS-QB3 geometry and frequency step";

std::vector<ScaleFactors> build_table() {
  return {
      {"HF/3-21G", 0.9085, 0.9409, kScottRadom},
      {"HF/6-31G(d)", 0.8953, 0.9135, kScottRadom},
      {"MP2-FU/6-31G(d)", 0.9427, 0.9661, kScottRadom},
      {"BLYP/6-31G(d)", 0.9945, 1.0126, kScottRadom},
      {"B3LYP/6-31G(d)", 0.9614, 0.9806, kScottRadom},
      {"B3LYP/6-311+G(d,p)", 0.9679, 0.9877, kAnderssonUvdal},
      {"B3LYP/CBSB7", 0.99, 0.99, kCbsQb3},
  };
}

// Upper case, stars as the polarisation functions they stand for.
std::string normalised(std::string_view level) {
  std::string s;
  for (std::size_t i = 0; i < level.size(); ++i) {
    if (level[i] == '*') {
      const bool two = i + 1 < level.size() && level[i + 1] == '*';
      s += two ? "(D,P)" : "(D)";
      i += two;
      continue;
    }
    if (level[i] != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(level[i])));
  }
  return s;
}

}  // namespace

const std::vector<ScaleFactors>& scale_factor_table() {
  static const std::vector<ScaleFactors> table = build_table();
  return table;
}

const ScaleFactors* find_scale_factors(std::string_view level) {
  const std::string want = normalised(level);
  if (want.empty()) return nullptr;
  for (const ScaleFactors& row : scale_factor_table())
    if (normalised(row.level) == want) return &row;
  return nullptr;
}

}  // namespace x2q
