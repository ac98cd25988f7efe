// Free-form reads over arbitrary lines: the first byte gives the number of
// variables (low three bits) and whether to rewind once, after the third read (bit 3);
// one byte per variable gives its kind and, for a text, its declared length;
// the rest is the file. Values read back after a free-form write must equal
// what was written.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzsupport.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"

namespace {

struct Vars {
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  std::vector<x2q::Ref> refs;
  std::vector<int> kinds;  // 0 int, 1 real, 2 text
};

// Storage is sized first so that the references stay valid.
void make_vars(Vars& v, const std::uint8_t* shape, std::size_t n) {
  v.ints.reserve(n);
  v.reals.reserve(n);
  v.texts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int kind = shape[i] % 3;
    v.kinds.push_back(kind);
    if (kind == 0) {
      v.ints.push_back(-7);
      v.refs.emplace_back(v.ints.back());
    } else if (kind == 1) {
      v.reals.push_back(-7.5);
      v.refs.emplace_back(v.reals.back());
    } else {
      v.texts.push_back(x2q::blanks((shape[i] / 3) % 24));
      v.refs.emplace_back(v.texts.back());
    }
  }
}

bool same_real(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// Numbers written free-form read back to the same values.
void check_round_trip(const Vars& v) {
  std::vector<x2q::Item> items;
  for (std::int32_t i : v.ints) items.emplace_back(i);
  for (double r : v.reals) items.emplace_back(r);
  const std::string line = x2q::write_free(items);
  std::vector<std::int32_t> ints(v.ints.size());
  std::vector<double> reals(v.reals.size());
  std::vector<x2q::Ref> refs;
  for (auto& i : ints) refs.emplace_back(i);
  for (auto& r : reals) refs.emplace_back(r);
  if (x2q::read_free_text(line, refs) != x2q::Outcome::Done) x2qfuzz::broken("free-form line not read back");
  for (std::size_t k = 0; k < ints.size(); ++k)
    if (ints[k] != v.ints[k]) x2qfuzz::broken("integer changed on a free-form round trip");
  for (std::size_t k = 0; k < reals.size(); ++k)
    if (!same_real(reals[k], v.reals[k])) x2qfuzz::broken("real changed on a free-form round trip");
}

void check_text_lengths(const Vars& v, const std::uint8_t* shape) {
  std::size_t t = 0;
  for (std::size_t i = 0; i < v.kinds.size(); ++i)
    if (v.kinds[i] == 2 && v.texts[t++].size() != static_cast<std::size_t>((shape[i] / 3) % 24))
      x2qfuzz::broken("a text variable changed its declared length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t nvars = data[0] & 7u;
  const bool rewind_once = (data[0] & 8u) != 0;
  if (size < 1 + nvars) return 0;
  const std::uint8_t* shape = data + 1;
  const std::string_view body = x2qfuzz::as_text(data + 1 + nvars, size - 1 - nvars);

  Vars v;
  make_vars(v, shape, nvars);

  // One text standing for a file: the whole body is one line.
  (void)x2q::read_free_text(body, v.refs);
  check_text_lengths(v, shape);

  // Lines handed over one at a time, split at LF only.
  std::size_t at = 0;
  const x2q::LineSource next = [&](std::string& line) {
    if (at > body.size()) return false;
    const std::size_t nl = body.find('\n', at);
    const std::size_t stop = nl == std::string_view::npos ? body.size() : nl;
    line.assign(body.substr(at, stop - at));
    at = stop + 1;
    return true;
  };
  std::string bad;
  while (at <= body.size())
    if (x2q::read_free(next, v.refs, &bad) == x2q::Outcome::EndOfFile) break;
  check_text_lengths(v, shape);

  // A file of lines, read to its end.
  std::istringstream in{std::string(body)};
  x2q::TextFile file(in, "fuzz input");
  x2qfuzz::clean_run([&] {
    for (int reads = 0; reads < 256; ++reads) {
      const x2q::Outcome got = file.try_read_free(v.refs);
      check_text_lengths(v, shape);
      if (got == x2q::Outcome::EndOfFile) break;
      if (got == x2q::Outcome::Done) {
        check_round_trip(v);
        if (rewind_once && reads == 2) file.rewind();
      }
    }
  });
  return 0;
}
