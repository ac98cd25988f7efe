#pragma once
// EXPECT_THROW_MSG(statement, Exception, message): the statement must throw
// Exception (or one derived from it) whose what() is exactly `message`.
// EXPECT_THROW_AT(statement, message, line): the statement must throw an
// IoFailure or InputError with that message and naming that line.
// x2qtest::caught<Exception>(f): f() must throw Exception; gives back a copy of
// it to check what it names, or nothing (and a failure) when f threw none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace x2qtest {
template <class Exception, class F>
std::optional<Exception> caught(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e;
  }
  ADD_FAILURE() << "threw nothing";
  return std::nullopt;
}
}  // namespace x2qtest

#define EXPECT_THROW_MSG(statement, Exception, message)                              \
  do {                                                                               \
    bool x2q_thrown_ = false;                                                        \
    try {                                                                            \
      statement;                                                                     \
    } catch (const Exception& x2q_e_) {                                              \
      x2q_thrown_ = true;                                                            \
      EXPECT_EQ(std::string(x2q_e_.what()), std::string(message)) << #statement;     \
    } catch (...) {                                                                  \
      x2q_thrown_ = true;                                                            \
      ADD_FAILURE() << #statement " threw something other than " #Exception;         \
    }                                                                                \
    if (!x2q_thrown_) ADD_FAILURE() << #statement " threw nothing, not " #Exception; \
  } while (0)

#define EXPECT_THROW_AT(statement, Exception, message, at_line)                      \
  do {                                                                               \
    bool x2q_thrown_ = false;                                                        \
    try {                                                                            \
      statement;                                                                     \
    } catch (const Exception& x2q_e_) {                                              \
      x2q_thrown_ = true;                                                            \
      EXPECT_EQ(std::string(x2q_e_.what()), std::string(message)) << #statement;     \
      EXPECT_EQ(x2q_e_.line(), static_cast<long>(at_line)) << #statement;            \
    } catch (...) {                                                                  \
      x2q_thrown_ = true;                                                            \
      ADD_FAILURE() << #statement " threw something other than " #Exception;         \
    }                                                                                \
    if (!x2q_thrown_) ADD_FAILURE() << #statement " threw nothing, not " #Exception; \
  } while (0)
