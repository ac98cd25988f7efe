/*
 * Composes the message of both exceptions at construction, location first, and keeps the separate
 * parts for the accessors.
 */
#include "common/failure.hpp"

namespace suite {

namespace {
// An empty name becomes "input" and a line of 0 is left out.
std::string where(const std::string& file, int line, const std::string& what) {
  std::string s = file.empty() ? std::string("input") : file;
  if (line > 0) s += ", line " + std::to_string(line);
  return s + ": " + what;
}
}  // namespace

InputError::InputError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(where(file, line, what)), file_(file), line_(line), message_(what) {}

FileError::FileError(const std::string& file, const std::string& what)
    : std::runtime_error(file + ": " + what), file_(file) {}

}  // namespace suite
