#pragma once
// A real output edited as a run that ends early or prints otherwise, and what
// its reader must then say: the file, the line (found by a key in the edited
// text) and what is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chem/record.hpp"
#include "diag/input_error.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"

namespace x2qtest {

struct BrokenOutput {
  const char* name;
  std::string (*edit)(const std::string&);
  const char* reason;    // part of the message
  const char* line_key;  // the line the error names ("" for none)
};

// Writes the edited `text` as bad.out in a fresh folder and holds `read`'s error to `b`.
inline void expect_refused(const BrokenOutput& b, const std::string& text,
                           const std::function<x2q::Species(const std::string&)>& read) {
  TempCwd cwd;
  const std::string edited = b.edit(text);
  write_file("bad.out", edited);
  if (const auto e = caught<x2q::InputError>([&] { read("bad.out"); })) {
    EXPECT_EQ(e->file(), "bad.out");
    EXPECT_NE(e->reason().find(b.reason), std::string::npos) << e->what();
    EXPECT_EQ(e->line(), *b.line_key ? line_of(edited, b.line_key) : 0) << e->what();
  }
}

}  // namespace x2qtest
