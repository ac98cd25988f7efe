#pragma once
// Edits of a fixture's text for the tests that break it on purpose: where a
// key sits, the text cut before it, and one occurrence replaced.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace x2qtest {

// 1-based number of the line holding `key` in `text` (0 when absent).
inline long line_of(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  long n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    if (l.find(key) != std::string::npos) return n;
  }
  return 0;
}

// The text up to (not including) the line holding `key`.
inline std::string cut_before(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  return text.substr(0, text.rfind('\n', at) + 1);
}

// `text` with the first `from` replaced by `to`; a failure when there is none.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace x2qtest
