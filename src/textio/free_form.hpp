#pragma once
// Column-free ("list-directed") writing and reading.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/layout.hpp"

namespace x2q {

// Free-form text of one value, as it appears in a line.
std::string format_free_int(std::int32_t v);  // right-aligned in 11 columns
std::string format_free_real(double v);       // 25 columns, 17 significant digits
// One free-form line from its values (no line end). No values: empty line.
std::string write_free(const std::vector<Item>& items);

// Source of lines for a free-form read that may span several lines. Returns
// false at end of input.
using LineSource = std::function<bool(std::string& line)>;

// Free-form read of variables from lines taken from `next`, starting with the
// first line it gives. Takes no line after the one on which the last variable
// was filled (the rest of it is skipped) or the read was ended by a slash.
// With no variables one line is consumed. Variables filled before a failure
// keep their new values.
Outcome read_free(const LineSource& next, const std::vector<Ref>& refs);
// The same; on a bad value `bad` (when given) receives the value's text.
Outcome read_free(const LineSource& next, const std::vector<Ref>& refs, std::string* bad);
// Free-form read from a text standing in for a file: the text is one line.
Outcome read_free_text(std::string_view text, const std::vector<Ref>& refs);

}  // namespace x2q
