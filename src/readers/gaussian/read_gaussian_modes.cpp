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

constexpr std::string_view kHeader = "Harmonic frequencies (cm**-1)";
constexpr LineKeys kHeaderKeys = line_keys("", "", kHoldsStar);

class ModeReader {
 public:
  explicit ModeReader(LineFeed& in) : in_(in) {}

  // The first section is the calculation the species data come from; with
  // freq=hpmodes it holds the five-decimal blocks, and the three-column section
  // that repeats them follows.
  Pass run(std::vector<NormalMode>& modes) {
    while (co_await in_.next(&kHeaderKeys))
      if (contains(in_.line(), kHeader)) {
        Section s;
        co_await section(s);
        modes = std::move(s.modes);
        co_return;
      }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw InputError(in_.file(), in_.number(), what); }

  double number(std::string_view s, const char* what) const {
    const auto v = parse_real(s);
    if (!v) fail(std::string(what) + " '" + std::string(s) + "' is not a number");
    return *v;
  }

  // Reads from just after a section header to the end of its modes: the
  // thermochemistry banner, the next header or the end.
  Pass section(Section& s) {
    elements_.clear();
    std::size_t first_new = 0;  // modes of the current Frequencies line start here
    bool have_freqs = false;
    while (co_await in_.next()) {
      if (contains(in_.line(), kHeader)) break;
      if (contains(in_.line(), "- Thermochemistry -")) break;
      const auto t = split_words(in_.line());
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
        co_await block(s, first_new, true);
        have_freqs = false;
      } else if (t[0] == "Atom" && t.size() >= 5 && t[1] == "AN") {
        if (!have_freqs || s.high_precision) fail("displacement block without its frequency line");
        co_await block(s, first_new, false);
        have_freqs = false;
      }
    }
  }

  // The rows under a block heading, for the modes from `first` on. The first
  // block of the section sets the atoms; every later one must list the same.
  Pass block(Section& s, std::size_t first, bool hp) {
    const std::size_t cols = s.modes.size() - first;
    const std::size_t lead = hp ? 3 : 2;  // "coord atom element" or "atom element"
    const std::size_t width = hp ? cols : 3 * cols;
    const long heading = in_.number();
    const bool sets_atoms = elements_.empty();
    std::size_t row = 0;  // rows read
    const std::size_t want_rows = sets_atoms ? SIZE_MAX : (hp ? 3 : 1) * elements_.size();
    while (row < want_rows) {
      if (!co_await in_.next()) {
        if (sets_atoms && row > 0 && (!hp || row % 3 == 0)) break;
        fail("the file ends inside the displacements below line " + std::to_string(heading));
      }
      const auto t = split_words(in_.line());
      const std::size_t atom = hp ? row / 3 + 1 : row + 1;
      const bool looks_like_row = t.size() == lead + width && parse_int(t[0]) &&
                                  parse_int(t[hp ? 1 : 0]) == static_cast<int>(atom) &&
                                  (!hp || parse_int(t[0]) == static_cast<int>(row % 3 + 1));
      if (!looks_like_row) {
        if (sets_atoms && row > 0 && (!hp || row % 3 == 0)) {
          // The first block's end: this line belongs to what follows.
          in_.unread();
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
      if (co_await in_.next()) {
        const auto t = split_words(in_.line());
        const std::size_t atom = elements_.size() + 1;
        if (t.size() == lead + width && parse_int(t[hp ? 1 : 0]) == static_cast<int>(atom) &&
            (!hp || parse_int(t[0]) == 1))
          fail("more atoms than in the first displacement block");
        in_.unread();
      }
    }
  }

  LineFeed& in_;
  std::vector<int> elements_;  // of the atoms of the section's first block
};

}  // namespace

Pass read_gaussian_modes(LineFeed& in, std::vector<NormalMode>& modes) {
  ModeReader reader(in);
  co_await reader.run(modes);
}

std::vector<NormalMode> read_gaussian_modes(const std::vector<std::string_view>& lines, const std::string& file) {
  LineFeed in(file);
  std::vector<NormalMode> modes;
  const Pass pass = read_gaussian_modes(in, modes);
  long n = 0;
  for (std::string_view line : lines) {
    if (pass.done()) break;
    in.offer(view_of(line, ++n));
  }
  if (!pass.done()) in.end(n);
  if (pass.error()) std::rethrow_exception(pass.error());
  return modes;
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
