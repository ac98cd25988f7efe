/*
 * Sets up a fuzzing process with its own scratch folder and a silenced console, then writes inputs
 * and reports outcomes; the folder's path sits in one static, empty until the folder exists, which
 * the setup and the exit handler share.
 */
#include "fuzzsupport.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace x2qfuzz {

namespace {

std::filesystem::path& folder() {
  static std::filesystem::path p;
  return p;
}

void remove_folder() {
  std::error_code ec;
  if (!folder().empty()) std::filesystem::remove_all(folder(), ec);
}

}  // namespace

void enter_private_folder() {
  if (!folder().empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "x2q-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so pattern holds the real name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder() = pattern;
  std::filesystem::current_path(folder());
  // Registered after folder() has built its static, so at exit the handler runs before that path
  // is destroyed.
  std::atexit(remove_folder);

  if (verbose()) return;
  // The converter's notes and warnings (std::cerr) would come with most inputs;
  // the fuzzer's own reports and broken() go through stdio and stay.
  std::cerr.setstate(std::ios::badbit);
  // Text still buffered goes to the real output first; after dup2 it would land in /dev/null.
  std::fflush(stdout);
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
}

bool verbose() {
  static const bool v = std::getenv("X2Q_FUZZ_VERBOSE") != nullptr;
  return v;
}

void report_end(const char* how, const std::string& detail) {
  if (verbose()) std::fprintf(stderr, "[%s] %s\n", how, detail.c_str());
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + name);
}

void broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace x2qfuzz
