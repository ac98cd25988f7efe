#include <algorithm>
#include <stdexcept>
#include <string>

#include "textio/layout.hpp"

namespace x2q {

namespace {

[[noreturn]] void mismatch(const Layout& layout, const std::string& why) {
  throw std::invalid_argument("layout " + layout.notation() + ": " + why);
}

}  // namespace

std::string write_layout(const Layout& layout, const std::vector<Item>& items) {
  std::string line;
  std::size_t pos = 0;  // zero-based column of the next character
  std::size_t next = 0;
  auto put = [&](const std::string& text) {
    if (line.size() < pos) line.resize(pos, ' ');
    line.replace(pos, std::min(text.size(), line.size() - pos), text);
    pos += text.size();
  };
  for (const Field& f : layout.fields()) {
    switch (f.kind) {
      case Field::T:
        pos = static_cast<std::size_t>(f.width - 1);
        continue;
      case Field::X:
        pos += static_cast<std::size_t>(f.width);
        continue;
      case Field::Literal:
        put(f.text);
        continue;
      default:
        break;
    }
    if (next >= items.size()) break;  // writing stops at the first field without a value
    const Item& item = items[next++];
    if (f.kind == Field::I) {
      const auto* v = std::get_if<std::int32_t>(&item);
      if (!v) mismatch(layout, "I field needs an integer (value " + std::to_string(next) + ")");
      put(format_i(*v, f.width));
    } else if (f.kind == Field::F) {
      const auto* v = std::get_if<double>(&item);
      if (!v) mismatch(layout, "F field needs a real (value " + std::to_string(next) + ")");
      put(format_f(*v, f.width, f.decimals));
    } else {
      const auto* v = std::get_if<std::string>(&item);
      if (!v) mismatch(layout, "A field needs a text (value " + std::to_string(next) + ")");
      put(format_a(*v, f.width));
    }
  }
  if (next != items.size()) mismatch(layout, "more values than data fields");
  return line;
}

}  // namespace x2q
