// Layout reads: the first line of the input is a layout notation, the lines
// after it are read with it. A bad notation is a clean failure (the
// constructor's std::invalid_argument); once a layout is accepted, reading and
// writing with variables of the matching kinds must never throw. A line
// written with a layout reads back, and its integers keep their values.
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzzsupport.hpp"
#include "textio/fixed_text.hpp"
#include "textio/layout.hpp"

namespace {

// Long notations only multiply repeat counts; 80 characters already give
// layouts of millions of fields.
constexpr std::size_t kMaxNotation = 80;
constexpr std::size_t kMaxVars = 32;
constexpr std::size_t kMaxTextLength = 1 << 16;

struct Vars {
  std::vector<const x2q::Field*> fields;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  std::vector<x2q::Ref> refs;
};

// One variable per data field, up to kMaxVars, of the field's kind. Texts are
// shorter than, as long as, or longer than their fields in turn.
void make_vars(const x2q::Layout& layout, Vars& v) {
  for (const x2q::Field& f : layout.fields()) {
    if (f.kind != x2q::Field::I && f.kind != x2q::Field::F && f.kind != x2q::Field::A) continue;
    if (v.fields.size() == kMaxVars) break;
    v.fields.push_back(&f);
  }
  v.ints.reserve(v.fields.size());
  v.reals.reserve(v.fields.size());
  v.texts.reserve(v.fields.size());
  for (std::size_t k = 0; k < v.fields.size(); ++k) {
    const x2q::Field& f = *v.fields[k];
    if (f.kind == x2q::Field::I) {
      v.ints.push_back(0);
      v.refs.emplace_back(v.ints.back());
    } else if (f.kind == x2q::Field::F) {
      v.reals.push_back(0.0);
      v.refs.emplace_back(v.reals.back());
    } else {
      const std::size_t w = f.width == 0 ? 8 : static_cast<std::size_t>(f.width);
      std::size_t n = k % 3 == 0 ? w : k % 3 == 1 ? w / 2 + 1 : w + 3;
      if (n > kMaxTextLength) n = kMaxTextLength;
      v.texts.push_back(x2q::blanks(n));
      v.refs.emplace_back(v.texts.back());
    }
  }
}

bool has_tab(const x2q::Layout& layout) {
  for (const x2q::Field& f : layout.fields())
    if (f.kind == x2q::Field::T) return true;
  return false;
}

void write_and_reread(const x2q::Layout& layout, const Vars& v) {
  std::vector<x2q::Item> items;
  std::size_t i = 0, r = 0, t = 0;
  for (const x2q::Field* f : v.fields) {
    if (f->kind == x2q::Field::I)
      items.emplace_back(v.ints[i++]);
    else if (f->kind == x2q::Field::F)
      items.emplace_back(v.reals[r++]);
    else
      items.emplace_back(v.texts[t++]);
  }
  const std::string line = x2q::write_layout(layout, items);
  // Tabs may write over earlier fields, asterisks mark values that do not fit,
  // and F fields write infinities and NaN as words that only free-form reads take.
  if (has_tab(layout) || line.find('*') != std::string::npos) return;
  for (double r : v.reals)
    if (!std::isfinite(r)) return;

  Vars again;
  make_vars(layout, again);
  if (x2q::read_layout(line, layout, again.refs) != x2q::Outcome::Done)
    x2qfuzz::broken("a line written with a layout does not read back");
  for (std::size_t k = 0; k < v.ints.size(); ++k)
    if (again.ints[k] != v.ints[k]) x2qfuzz::broken("integer changed on a layout round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = x2qfuzz::as_text(data, size);
  const std::size_t nl = input.find('\n');
  const std::string_view notation = input.substr(0, nl);
  if (notation.size() > kMaxNotation) return 0;
  const std::string_view body = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);

  std::unique_ptr<x2q::Layout> layout;
  try {
    layout = std::make_unique<x2q::Layout>(notation);
  } catch (const std::invalid_argument&) {
    return 0;
  }

  Vars v;
  make_vars(*layout, v);

  // Each line on its own.
  std::size_t at = 0;
  std::string bad;
  for (int lines = 0; lines < 64 && at <= body.size(); ++lines) {
    const std::size_t e = body.find('\n', at);
    const std::size_t stop = e == std::string_view::npos ? body.size() : e;
    const std::string_view line = body.substr(at, stop - at);
    at = stop + 1;
    if (x2q::read_layout(line, *layout, v.refs, &bad) == x2q::Outcome::Done) write_and_reread(*layout, v);
  }

  // The same lines through a file, with its line-end rules.
  std::istringstream in{std::string(body)};
  x2q::TextFile file(in, "fuzz input");
  x2qfuzz::clean_run([&] {
    for (int reads = 0; reads < 64; ++reads)
      if (file.try_read_layout(*layout, v.refs) == x2q::Outcome::EndOfFile) break;
  });
  return 0;
}
