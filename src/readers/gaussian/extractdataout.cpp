#include "readers/gaussian/extractdataout.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"
#include "textio/layout.hpp"

namespace x2q {

namespace {

constexpr const char* kNoChargeOrStoich = "Impossible to find CHARGE and MULTIPLICITY or         Stoichiometry";
constexpr const char* kNoEnergy = "Impossible to find MASS, ESN and ZPE";

void add_frequency(Species& sp, double f, const std::string& file, int max_freqs) {
  if (sp.freqs.size() >= static_cast<std::size_t>(max_freqs))
    stop_with_message("More than " + std::to_string(max_freqs) + " real frequencies in file " + file);
  sp.freqs.push_back(f);
}

// What each search takes: the second character of its keys.
constexpr LineKeys kCharge = line_keys("C");
constexpr LineKeys kStoichiometry = line_keys("S");
constexpr LineKeys kFrequencies = line_keys("FT");
constexpr LineKeys kSymmetry = line_keys("SR");

// Multiplicity: the sixth item of the first charge line that has an integer there.
Pass read_multiplicity(LineFeed& cur, Species& sp) {
  std::string w1 = blanks(16), w2 = blanks(16), w3 = blanks(16), w4 = blanks(16), w5 = blanks(16);
  for (;;) {
    if (!co_await cur.next(&kCharge)) stop_with_message(kNoChargeOrStoich);
    if (!line_has_key(cur.line(), " Charge")) continue;
    std::int32_t mult = 0;
    std::vector<Ref> items = {w1, w2, w3, w4, w5, mult};
    const Outcome got = co_await cur.read_free_here(std::move(items));
    if (got == Outcome::Done) {
      sp.mult = mult;
      std::int32_t charge = 0;  // the third item; the batch never needed it
      if (read_free_text(w3, {charge}) == Outcome::Done) sp.charge = charge;
      co_return;
    }
    if (got == Outcome::EndOfFile) stop_with_message(kNoChargeOrStoich);
    // A bad sixth item: this line does not count; search on.
  }
}

// The formula without the charge-and-spin group Gaussian appends: "C2H5(2)",
// "C7H7S(1-)", "Al2(1+,2)" all lose the whole trailing parenthesised group.
std::string without_charge_group(std::string_view stoich) {
  if (!stoich.empty() && stoich.back() == ')') {
    const std::size_t open = stoich.rfind('(');
    if (open != std::string_view::npos) stoich = stoich.substr(0, open);
  }
  return std::string(stoich);
}

Pass read_stoichiometry(LineFeed& cur, Species& sp) {
  for (;;) {
    if (!co_await cur.next(&kStoichiometry)) stop_with_message(kNoChargeOrStoich);
    if (line_has_key(cur.line(), " Stoichiometry")) break;
  }
  // The formula is the line's second word; a comma in a charge group such as
  // "(1+,2)" would end a free-form read there.
  std::string stoich;
  if (const auto words = split_words(cur.line()); words.size() >= 2) {
    stoich = std::string(words[1].substr(0, 50));
  } else {
    std::string word = blanks(14);
    stoich = blanks(50);
    std::vector<Ref> items = {word, stoich};
    if (co_await cur.read_free_here(std::move(items)) != Outcome::Done) cur.fail("cannot read the stoichiometry");
    stoich = std::string(trimmed(adjustl(stoich)));
  }
  sp.stoich = without_charge_group(stoich);
}

// Frequency lines up to the thermochemistry's Temperature line. Every negative
// value is an imaginary mode, whichever column it stands in; a value left zero
// is one the line did not hold.
Pass read_frequencies(LineFeed& cur, Species& sp, int max_freqs) {
  sp.freqs.clear();
  sp.imag.clear();
  const std::string& file = cur.file();
  std::string word = blanks(14), dashes = blanks(14);
  for (;;) {
    if (!co_await cur.next(&kFrequencies))
      cur.fail("end of file before the Temperature line that ends the frequencies", false);
    if (line_has_key(cur.line(), " Frequencies -")) {
      double f1 = std::numeric_limits<double>::quiet_NaN(), f2 = 0.0, f3 = 0.0;
      const Outcome got = read_free_text(cur.line(), {word, dashes, f1, f2, f3});
      if (got == Outcome::BadValue || std::isnan(f1)) cur.fail("cannot read the frequencies");
      if (!(f1 < 0.0))
        add_frequency(sp, f1, file, max_freqs);
      else
        sp.imag.push_back(-f1);
      for (double f : {f2, f3}) {
        if (f < 0.0)
          sp.imag.push_back(-f);
        else if (f != 0.0)
          add_frequency(sp, f, file, max_freqs);
      }
    } else if (line_has_key(cur.line(), " Temperature  ")) {
      co_return;
    }
  }
}

// Symmetry-number lines up to the energy line; the last one wins.
Pass read_symmetry_number(LineFeed& cur, Species& sp) {
  static const Layout kSymnum("(A27,A4)");
  std::string head = blanks(27), tail = blanks(4);
  for (;;) {
    if (!co_await cur.next(&kSymmetry)) stop_with_message(kNoEnergy);
    if (line_has_key(cur.line(), " Sum of electr")) co_return;
    if (!line_has_key(cur.line(), " ROTATIONAL SY") && !line_has_key(cur.line(), " Rotational sy")) continue;
    read_layout(cur.line(), kSymnum, {head, tail});
    // Columns 28-31 less their last non-blank character, the full stop.
    const std::size_t n = len_trim(tail);
    const std::string number = tail.substr(0, n > 0 ? n - 1 : 0);
    std::int32_t symnum = 0;
    if (read_free_text(number, {symnum}) != Outcome::Done) cur.fail("cannot read the rotational symmetry number");
    sp.symnum = symnum;
  }
}

// Columns 52-65: Gaussian prints the energy's last decimal in column 65.
void read_energy(const LineFeed& cur, Species& sp) {
  static const Layout kEnergy("(A51,F14.6)");
  std::string skipped = blanks(51);
  double ezpe = 0.0;
  if (read_layout(cur.line(), kEnergy, {skipped, ezpe}) != Outcome::Done)
    cur.fail("cannot read the sum of electronic and zero-point energies");
  sp.ezpe = ezpe;
}

}  // namespace

Pass extractdataout(LineFeed& in, Species& sp, int max_freqs) {
  sp.symnum.reset();  // none printed: the writers take 1
  co_await read_multiplicity(in, sp);
  co_await read_stoichiometry(in, sp);
  co_await read_frequencies(in, sp, max_freqs);
  co_await read_symmetry_number(in, sp);
  read_energy(in, sp);
}

}  // namespace x2q
