#pragma once
// What a routine writes to standard output, when it returns and when it stops.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2qtest {

// Runs `f`, which must end in a stop (a plain one, or one with the stop text
// `text`); returns what it wrote to standard output.
inline std::string stdout_of_stop(const std::function<void()>& f,
                                  const std::optional<std::string>& text = std::nullopt) {
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    f();
  } catch (const x2q::Stop& s) {
    stopped = true;
    EXPECT_EQ(s.text, text) << "stop text";
  } catch (...) {
    x2q::TextFile::flush_all();
    testing::internal::GetCapturedStdout();
    throw;
  }
  x2q::TextFile::flush_all();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped) << "no stop";
  return out;
}

// What `f` writes to standard output when it returns normally.
inline std::string stdout_of(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  try {
    f();
  } catch (...) {
    x2q::TextFile::flush_all();
    testing::internal::GetCapturedStdout();
    throw;
  }
  x2q::TextFile::flush_all();
  return testing::internal::GetCapturedStdout();
}

}  // namespace x2qtest
