#include "readers/final_energy.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/detect_program.hpp"
#include "readers/key_screen.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"
#include "readers/read_output.hpp"

namespace x2q {

namespace {

constexpr double kBohrAngstrom = 0.529177210903;  // CODATA 2018
constexpr std::string_view kMolproBanner = "PROGRAM SYSTEM MOLPRO";
constexpr std::size_t kBannerLines = 500;

// The value after "key=" in an input card such as "wf,spin=1,charge=0;".
std::optional<int> card_value(std::string_view card, std::string_view key) {
  const std::size_t at = card.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + key.size();
  std::size_t end = from;
  if (end < card.size() && (card[end] == '-' || card[end] == '+')) ++end;
  while (end < card.size() && std::isdigit(static_cast<unsigned char>(card[end]))) ++end;
  return parse_int(std::string_view(card).substr(from, end - from));
}

// A coordinate table under its heading, read as its lines come: rows from the
// line after the heading up to the first line that is no row once there are
// atoms, or within four lines when there are none yet. A later heading starts
// it again, so it ends as the table under the last heading.
struct CoordinateTable {
  enum class Row { No, Taken, Stop };
  bool open = false;
  long head = 0;
  double scale = 1.0;    // to angstrom
  double nuclear = 0.0;  // the nuclear charges of the rows, where the table gives them
  std::vector<Atom> atoms;

  void start(long line, double to_angstrom) {
    open = true;
    head = line;
    scale = to_angstrom;
    nuclear = 0.0;
    atoms.clear();
  }
  // `row` reads the line's words into the table, or says it is no row or ends it.
  template <class ReadRow>
  void take(std::string_view line, long number, ReadRow row) {
    if (!open) return;
    const Row r = row(split_words(line));
    if (r == Row::Taken) return;
    if (r == Row::Stop || !atoms.empty() || number > head + 4) open = false;
  }
};

// Molpro: each program step ends with a summary "METHOD/BASIS energy=  value";
// the last is the highest method of the job. Without one, the last energy the
// output marks as a result ("!RHF STATE 1.1 Energy  value").
class MolproFinal {
 public:
  explicit MolproFinal(const std::string& file) : file_(file) {}

  void take(std::string_view l, long number) {
    const bool hit = keys_.any_in(l);
    if (hit && contains(l, "ATOMIC COORDINATES")) {
      table_.start(number, kBohrAngstrom);
    } else {
      table_.take(l, number, [this](const std::vector<std::string_view>& w) { return table_row(w); });
    }
    if (!hit) return;
    const auto w = split_words(l);
    if (w.size() == 3 && w[1] == "energy=" && parse_real(w[2]))
      summary_ = {std::string(w[0]), *parse_real(w[2]), number};
    const std::string low = lower_case(l);
    const std::size_t bang = l.find_first_not_of(' ');
    if (bang != std::string_view::npos && l[bang] == '!') {
      const std::size_t at = low.rfind(" energy");
      if (at != std::string::npos && w.size() >= 2 && parse_real(w.back())) {
        std::string method(l.substr(bang + 1, at - bang - 1));
        while (!method.empty() && method.back() == ' ') method.pop_back();
        if (method.ends_with(" total")) method.resize(method.size() - 6);
        marked_ = {method, *parse_real(w.back()), number};
      }
    }
    // The wave-function card of the input echo sets spin (2S) and charge; the
    // last one is that of the last method.
    if (low.find("wf,") != std::string::npos || low.find("wf ,") != std::string::npos) {
      if (const auto s = card_value(low, "spin=")) spin_ = s;
      if (const auto c = card_value(low, "charge=")) charge_ = c;
    }
  }

  FinalEnergy finish() const {
    FinalEnergy f;
    f.file = file_;
    f.program = "Molpro";
    const std::optional<Found>& e = summary_ ? summary_ : marked_;
    if (!e) throw InputError(file_, 0, "no final energy (no \"energy=\" summary line or marked energy)");
    f.method = e->method;
    f.energy = e->energy;
    f.line = e->line;
    f.atoms = table_.atoms;
    f.stoich = hill_formula(f.atoms);
    // Without a wave-function card Molpro takes the lowest spin.
    f.charge = charge_.value_or(0);
    if (spin_ && *spin_ >= 0 && *spin_ < 100) {
      f.mult = *spin_ + 1;
    } else if (!f.atoms.empty()) {
      const long electrons = std::lround(table_.nuclear) - f.charge;
      f.mult = electrons % 2 == 0 ? 1 : 2;
    }
    return f;
  }

 private:
  struct Found {
    std::string method;
    double energy = 0.0;
    long line = 0;
  };

  // What a line needs to hold to be any of the lines read here.
  static const KeyScreen& screen() {
    static const KeyScreen k({"energy=", "!", "wf,", "wf ,", "ATOMIC COORDINATES"}, "!,=d", true);
    return k;
  }

  // "ATOMIC COORDINATES": number, label, nuclear charge, x y z in bohr.
  CoordinateTable::Row table_row(const std::vector<std::string_view>& w) {
    const bool row = w.size() >= 6 && parse_real(w[0]) && parse_real(w[2]) && parse_real(w[3]) && parse_real(w[4]) &&
                     parse_real(w[5]);
    if (!row) return CoordinateTable::Row::No;
    Atom a;
    a.atnum = element_of_label(w[1]);
    // A label that names no element: the nuclear charge, when it can be one.
    const double z = *parse_real(w[2]);
    if (a.atnum == 0 && z >= 0.5 && z < 118.5) a.atnum = static_cast<int>(std::lround(z));
    if (a.atnum == 0) return CoordinateTable::Row::Stop;
    a.x = *parse_real(w[3]) * table_.scale;
    a.y = *parse_real(w[4]) * table_.scale;
    a.z = *parse_real(w[5]) * table_.scale;
    table_.nuclear += z;
    table_.atoms.push_back(a);
    return CoordinateTable::Row::Taken;
  }

  std::string file_;
  const KeyScreen& keys_ = screen();
  std::optional<Found> summary_, marked_;
  CoordinateTable table_;
  std::optional<int> spin_, charge_;
};

bool molpro_banner(std::string_view line) { return line.find(kMolproBanner) != std::string_view::npos; }

}  // namespace

bool is_molpro_output(const std::vector<std::string_view>& lines) {
  const std::size_t n = std::min(lines.size(), kBannerLines);
  return std::any_of(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n), molpro_banner);
}

FinalEnergy read_molpro_final_energy(const std::string& file, const std::vector<std::string_view>& lines) {
  MolproFinal m(file);
  for (std::size_t i = 0; i < lines.size(); ++i) m.take(lines[i], static_cast<long>(i) + 1);
  return m.finish();
}

namespace {

// Where an output of a program with no final-energy summary of its own keeps
// what a single point needs. Energy lines: the last line holding one of the
// keys (lower case) whose last word is a number; the program prints its
// highest method last. The coordinate table: rows after the last heading,
// the element label and x, y, z in the given words. `keys` are the other
// lines the program's reading looks for (any case), `anchors` the bytes its
// keys are found through (key_screen.hpp).
struct SinglePointLayout {
  std::string program;
  std::vector<std::string_view> energy_keys;
  std::string_view geometry_heading;
  std::size_t label_word = 0, x_word = 1;
  std::vector<std::string_view> keys;
  std::string_view anchors;
};

constexpr std::string_view kOrcaKeywords = "> !";
constexpr std::string_view kOrcaMult = "multiplicity           mult";
constexpr std::string_view kOrcaCharge = "total charge           charge";
constexpr std::string_view kQchemMolecule = "$molecule";
constexpr std::string_view kNwchemMult = "spin multiplicity:";

const std::vector<SinglePointLayout>& layouts() {
  static const std::vector<SinglePointLayout> l = {
      {"ORCA",
       {"final single point energy"},
       "CARTESIAN COORDINATES (ANGSTROEM)",
       0,
       1,
       {kOrcaKeywords, kOrcaMult, kOrcaCharge},
       "!(yg"},
      {"Q-Chem",
       {"total energy in the final basis set", "total energy ="},
       "Standard Nuclear Orientation",
       1,
       2,
       {kQchemMolecule},
       "$yu"},
      {"Psi4", {"final energy:", "total energy ="}, "    Geometry (in ", 0, 1, {}, "(y"},
      {"NWChem",
       {"total dft energy", "total scf energy", "total energy / hartree", "total mp2 energy"},
       "Output coordinates in angstroms",
       1,
       3,
       {kNwchemMult},
       "yg"},
  };
  return l;
}

// The words before the number name the method once the words of the label
// are gone: "CCSD(T) total energy" is CCSD(T), "@DF-RKS Final Energy:"
// DF-RKS, "Total DFT energy" DFT; none left: "".
std::string method_before(std::string_view line, std::string_view number) {
  static const std::vector<std::string_view> label = {"total",   "energy", "energy:", "final", "=",   "/",
                                                      "hartree", "in",     "the",     "basis", "set", ":"};
  std::string method;
  for (std::string_view word : split_words(line.substr(0, line.rfind(number)))) {
    if (std::find(label.begin(), label.end(), lower_case(word)) != label.end()) continue;
    while (!word.empty() && (word.front() == '*' || word.front() == '@')) word.remove_prefix(1);
    if (word.empty()) continue;
    if (!method.empty()) method += ' ';
    method += word;
  }
  return method;
}

class SinglePoint {
 public:
  SinglePoint(const std::string& file, const SinglePointLayout& l)
      : file_(file), l_(l), keys_(screen_keys(l), l.anchors, true) {}

  void take(std::string_view line, long number) {
    if (molecule_next_) {
      // The line after "$molecule": charge and multiplicity.
      molecule_next_ = false;
      const auto w = split_words(line);
      if (w.size() == 2 && parse_int(w[0]) && parse_int(w[1])) {
        charge_ = *parse_int(w[0]);
        mult_ = *parse_int(w[1]);
      }
    }
    const bool hit = keys_.any_in(line);
    if (hit && contains(line, l_.geometry_heading)) {
      table_.start(number, contains(line, "Bohr") ? kBohrAngstrom : 1.0);
      if (l_.program == "Psi4") {
        heading_charge_ = card_value(line, "charge = ").value_or(0);
        heading_mult_ = card_value(line, "multiplicity = ").value_or(0);
      }
    } else {
      table_.take(line, number, [this](const std::vector<std::string_view>& w) { return table_row(w); });
    }
    if (!hit) return;
    const std::string low = lower_case(line);
    take_energy(line, low, number);
    if (l_.program == "ORCA") {
      if (const std::size_t at = line.find(kOrcaKeywords); at != std::string_view::npos && !keywords_)
        keywords_ = std::string(trim(line.substr(at + 3)));
      last_integer(line, low, kOrcaMult, mult_);
      last_integer(line, low, kOrcaCharge, charge_);
    } else if (l_.program == "Q-Chem") {
      molecule_next_ = trim(line) == kQchemMolecule;
    } else if (l_.program == "NWChem") {
      last_integer(line, low, kNwchemMult, mult_);
    }
  }

  FinalEnergy finish() const {
    FinalEnergy f;
    f.file = file_;
    f.program = l_.program;
    if (energy_line_ == 0) throw InputError(file_, 0, "no final energy of a " + l_.program + " job found");
    f.method = method_;
    f.energy = energy_;
    f.line = energy_line_;
    // ORCA names its method in the keyword line only.
    if (keywords_) f.method = *keywords_;
    f.atoms = table_.atoms;
    f.stoich = hill_formula(f.atoms);
    if (l_.program == "Psi4") {
      f.charge = heading_charge_;
      f.mult = heading_mult_;
    } else {
      f.charge = charge_.value_or(0);
      f.mult = mult_.value_or(0);
    }
    if (f.mult < 1) f.mult = 0;  // none that can be one: not stated
    return f;
  }

 private:
  static std::vector<std::string_view> screen_keys(const SinglePointLayout& l) {
    std::vector<std::string_view> k = l.energy_keys;
    k.push_back(l.geometry_heading);
    k.insert(k.end(), l.keys.begin(), l.keys.end());
    return k;
  }

  void take_energy(std::string_view line, const std::string& low, long number) {
    const auto w = split_words(line);
    if (w.empty() || !parse_real(w.back())) return;
    if (std::none_of(l_.energy_keys.begin(), l_.energy_keys.end(),
                     [&](std::string_view key) { return low.find(key) != std::string::npos; }))
      return;
    std::string method = method_before(line, w.back());
    // Psi4 repeats an SCF energy as the total of its energy components: the
    // line it repeats names the method.
    if (method.empty() && l_.program == "Psi4") return;
    method_ = method.empty() ? "SCF" : method;
    energy_ = *parse_real(w.back());
    energy_line_ = number;
  }

  // The last number of the last line holding `key` (any case).
  static void last_integer(std::string_view line, const std::string& low, std::string_view key,
                           std::optional<int>& value) {
    if (low.find(key) == std::string::npos) return;
    value = parse_int(split_words(line).back());
  }

  CoordinateTable::Row table_row(const std::vector<std::string_view>& w) {
    const bool row = w.size() >= l_.x_word + 3 && parse_real(w[l_.x_word]) && parse_real(w[l_.x_word + 1]) &&
                     parse_real(w[l_.x_word + 2]) && element_of_label(w[l_.label_word]) > 0;
    if (!row) return CoordinateTable::Row::No;
    table_.atoms.push_back({element_of_label(w[l_.label_word]), *parse_real(w[l_.x_word]) * table_.scale,
                            *parse_real(w[l_.x_word + 1]) * table_.scale,
                            *parse_real(w[l_.x_word + 2]) * table_.scale});
    return CoordinateTable::Row::Taken;
  }

  std::string file_;
  const SinglePointLayout& l_;
  KeyScreen keys_;
  std::string method_;
  double energy_ = 0.0;
  long energy_line_ = 0;
  std::optional<std::string> keywords_;
  CoordinateTable table_;
  int heading_charge_ = 0, heading_mult_ = 0;
  std::optional<int> charge_, mult_;
  bool molecule_next_ = false;
};

}  // namespace

FinalEnergy read_final_energy(const std::string& file) {
  OutputCursor cur(file);
  // The program: Molpro by its banner in the first lines, else the banner
  // search of the frequency readers.
  const std::string program = detect_program(file);
  const auto l = std::find_if(layouts().begin(), layouts().end(),
                              [&](const SinglePointLayout& x) { return x.program == program; });
  MolproFinal molpro(file);
  std::optional<SinglePoint> single;
  if (l != layouts().end()) single.emplace(file, *l);
  // Until the banner is found or its lines are past, both read.
  enum class Kind { Unknown, Molpro, Other } kind = Kind::Unknown;
  while (cur.next()) {
    const std::string_view line = cur.line();
    if (kind == Kind::Unknown && molpro_banner(line)) kind = Kind::Molpro;
    if (kind != Kind::Other) molpro.take(line, cur.number());
    if (kind != Kind::Molpro && single) single->take(line, cur.number());
    if (kind == Kind::Unknown && cur.number() == static_cast<long>(kBannerLines)) kind = Kind::Other;
    // Otherwise the lines are only read through, so that one that cannot be read fails as it always has.
  }
  if (kind == Kind::Molpro) return molpro.finish();
  if (single) return single->finish();
  // Gaussian: its reader takes single points too (what a frequency job would
  // add is missing, not wrong), and its electronic energy is the post-SCF one.
  const Species sp = read_species(file);
  FinalEnergy f;
  f.file = file;
  f.program = sp.program;
  f.method = sp.level;
  if (!sp.eelec) throw InputError(file, 0, "no electronic energy found");
  f.energy = *sp.eelec;
  f.atoms = sp.atoms;
  f.charge = sp.charge;
  f.mult = sp.mult;
  f.stoich = hill_formula(sp.atoms);
  return f;
}

}  // namespace x2q
