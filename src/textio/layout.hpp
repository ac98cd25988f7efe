#pragma once
// Fixed-column lines described in the layout notation, e.g. "(I3,A9,F12.4,A10)".
// Field kinds: Iw, Fw.d, Aw, A, Tn, nX, quoted texts ("..." or '...'), and a
// repeat count before a data field (3F12.6). Kinds are case-insensitive (1x).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace x2q {

// A value written by a layout or free-form write.
using Item = std::variant<std::int32_t, double, std::string>;

// A variable filled by a layout or free-form read. A text variable's declared
// length is the size of the string it refers to (see fixedtext.hpp).
class Ref {
 public:
  Ref(std::int32_t& v) : p_(&v) {}
  Ref(double& v) : p_(&v) {}
  Ref(std::string& v) : p_(&v) {}
  std::variant<std::int32_t*, double*, std::string*> target() const { return p_; }

 private:
  std::variant<std::int32_t*, double*, std::string*> p_;
};

enum class Outcome { Done, EndOfFile, BadValue };

struct Field {
  enum Kind { I, F, A, T, X, Literal } kind;
  int width = 0;     // I, F, A (0 for A without width); T: column; X: count
  int decimals = 0;  // F
  std::string text;  // Literal
};

// A parsed layout. Parses are cached by notation, so a layout written in place
// at a call ("(A7)") costs a lookup; a static const Layout costs nothing.
class Layout {
 public:
  Layout(std::string_view notation);  // throws std::invalid_argument on bad notation
  Layout(const char* notation) : Layout(std::string_view(notation)) {}
  const std::vector<Field>& fields() const { return *fields_; }
  const std::string& notation() const { return notation_; }

 private:
  std::string notation_;
  std::shared_ptr<const std::vector<Field>> fields_;  // repeat counts expanded
};

// Field writers, exposed for tests and for callers that need one field.
std::string format_i(std::int32_t v, int w);
std::string format_f(double v, int w, int d);
std::string format_a(std::string_view s, int w);  // w == 0: at its own length

// One line from a layout and its values (no line end). Writing stops at the
// first data field that has no value left; a value of the wrong kind for its
// field, or more values than data fields, throws std::invalid_argument.
std::string write_layout(const Layout& layout, const std::vector<Item>& items);
// Fill variables from one line. Missing columns read as blanks. Fields past the
// last variable are not used (so no variables takes nothing); mismatches throw
// std::invalid_argument as in writing.
Outcome read_layout(std::string_view line, const Layout& layout, const std::vector<Ref>& refs);
// The same; on a bad value `bad` (when given) receives the field's text.
Outcome read_layout(std::string_view line, const Layout& layout, const std::vector<Ref>& refs, std::string* bad);

}  // namespace x2q
