#include "readers/gaussian/read_gaussian_modes.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "diag/input_error.hpp"
#include "readers/output_text.hpp"

namespace x2q {
namespace {

// One "Harmonic frequencies" section: every mode it lists, and whether its
// displacements were the five-decimal ones.
struct Section {
  bool high_precision = false;
  std::vector<NormalMode> modes;
};

class ModeReader {
 public:
  ModeReader(const std::vector<std::string_view>& lines, const std::string& file) : lines_(lines), file_(file) {}

  // The first section is the calculation the species data come from; with
  // freq=hpmodes it holds the five-decimal blocks, and the three-column section
  // that repeats them follows.
  std::vector<NormalMode> run() {
    while (next())
      if (line_.find("Harmonic frequencies (cm**-1)") != std::string_view::npos) return section().modes;
    return {};
  }

 private:
  bool next() {
    if (held_) {
      held_ = false;
      ++number_;
      return true;
    }
    if (static_cast<std::size_t>(number_) >= lines_.size()) return false;
    line_ = lines_[static_cast<std::size_t>(number_)];
    ++number_;
    return true;
  }
  // The current line is read again by the next next().
  void unread() {
    held_ = true;
    --number_;
  }

  [[noreturn]] void fail(const std::string& what) const { throw InputError(file_, number_, what); }

  double number(std::string_view s, const char* what) const {
    const auto v = parse_real(s);
    if (!v) fail(std::string(what) + " '" + std::string(s) + "' is not a number");
    return *v;
  }

  // Reads from just after a section header to the end of its modes: the
  // thermochemistry banner, the next header or the end.
  Section section() {
    Section s;
    elements_.clear();
    std::size_t first_new = 0;  // modes of the current Frequencies line start here
    bool have_freqs = false;
    while (next()) {
      if (line_.find("Harmonic frequencies (cm**-1)") != std::string_view::npos) break;
      if (line_.find("- Thermochemistry -") != std::string_view::npos) break;
      const auto t = split_words(line_);
      if (t.empty()) continue;
      if (t[0] == "Frequencies" && t.size() >= 2 && (t[1] == "--" || t[1] == "---")) {
        const bool hp = t[1] == "---";
        if (!s.modes.empty() && hp != s.high_precision) fail("frequency lines of two layouts in one section");
        s.high_precision = hp;
        first_new = s.modes.size();
        for (std::size_t k = 2; k < t.size(); ++k) s.modes.push_back({number(t[k], "frequency"), {}});
        if (t.size() == 2) fail("frequency line without frequencies");
        have_freqs = true;
      } else if (t[0] == "Coord" && t.size() == 3 && t[1] == "Atom" && t[2] == "Element:") {
        if (!have_freqs || !s.high_precision) fail("displacement block without its frequency line");
        block(s, first_new, true);
        have_freqs = false;
      } else if (t[0] == "Atom" && t.size() >= 5 && t[1] == "AN") {
        if (!have_freqs || s.high_precision) fail("displacement block without its frequency line");
        block(s, first_new, false);
        have_freqs = false;
      }
    }
    return s;
  }

  // The rows under a block heading, for the modes from `first` on. The first
  // block of the section sets the atoms; every later one must list the same.
  void block(Section& s, std::size_t first, bool hp) {
    const std::size_t cols = s.modes.size() - first;
    const std::size_t lead = hp ? 3 : 2;  // "coord atom element" or "atom element"
    const std::size_t width = hp ? cols : 3 * cols;
    const long heading = number_;
    const bool sets_atoms = elements_.empty();
    std::size_t row = 0;  // rows read
    const std::size_t want_rows = sets_atoms ? SIZE_MAX : (hp ? 3 : 1) * elements_.size();
    while (row < want_rows) {
      if (!next()) {
        if (sets_atoms && row > 0 && (!hp || row % 3 == 0)) break;
        fail("the file ends inside the displacements below line " + std::to_string(heading));
      }
      const auto t = split_words(line_);
      const std::size_t atom = hp ? row / 3 + 1 : row + 1;
      const bool looks_like_row = t.size() == lead + width && parse_int(t[0]) &&
                                  parse_int(t[hp ? 1 : 0]) == static_cast<int>(atom) &&
                                  (!hp || parse_int(t[0]) == static_cast<int>(row % 3 + 1));
      if (!looks_like_row) {
        if (sets_atoms && row > 0 && (!hp || row % 3 == 0)) {
          // The first block's end: this line belongs to what follows.
          unread();
          break;
        }
        fail("expected the displacements of atom " + std::to_string(atom) + " below line " + std::to_string(heading));
      }
      const auto z = parse_int(t[lead - 1]);
      if (!z || *z < 0) fail("atomic number '" + std::string(t[lead - 1]) + "' is not a whole number");
      if (sets_atoms && (!hp || row % 3 == 0)) {
        elements_.push_back(*z);
      } else if (elements_[atom - 1] != *z) {
        fail("atom " + std::to_string(atom) + " changes element between displacement blocks");
      }
      for (std::size_t c = 0; c < cols; ++c) {
        auto& disp = s.modes[first + c].disp;
        if (hp) {
          disp.push_back(number(t[lead + c], "displacement"));
        } else {
          for (std::size_t k = 0; k < 3; ++k) disp.push_back(number(t[lead + 3 * c + k], "displacement"));
        }
      }
      ++row;
    }
    // A later block with rows past the first block's atoms is out of step with it.
    if (!sets_atoms) {
      if (next()) {
        const auto t = split_words(line_);
        const std::size_t atom = elements_.size() + 1;
        if (t.size() == lead + width && parse_int(t[hp ? 1 : 0]) == static_cast<int>(atom) &&
            (!hp || parse_int(t[0]) == 1))
          fail("more atoms than in the first displacement block");
        unread();
      }
    }
  }

  const std::vector<std::string_view>& lines_;
  const std::string& file_;
  std::string_view line_;
  long number_ = 0;  // of the current line, from 1
  bool held_ = false;
  std::vector<int> elements_;  // of the atoms of the section's first block
};

}  // namespace

std::vector<NormalMode> read_gaussian_modes(const std::vector<std::string_view>& lines, const std::string& file) {
  return ModeReader(lines, file).run();
}

std::vector<NormalMode> read_gaussian_modes(std::istream& log, const std::string& file) {
  const std::string text(std::istreambuf_iterator<char>(log), {});
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  return read_gaussian_modes(lines, file);
}

std::vector<NormalMode> read_gaussian_modes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputError(file, 0, "cannot be opened");
  return read_gaussian_modes(in, file);
}

}  // namespace x2q
