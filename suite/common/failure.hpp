#pragma once
// The two ways a stand-in fails, and so its exit status: a malformed input (1)
// and a file that cannot be opened, read or written (2).
#include <stdexcept>
#include <string>

namespace suite {

// A fault in an input file: what() names the file and, when there is one, the line.
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int line, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }  // without file and line

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// A file that cannot be opened, read, written or closed: what() names it.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& file, const std::string& what);
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace suite
