#include "readers/detect_program.hpp"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "readers/program_table.hpp"

namespace x2q {

std::string detect_program(const std::string& file) {
  // Only a regular file is looked into: a directory throws from the stream
  // buffer and a FIFO would block; the reader that follows names the fault.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string line;
  long bytes = 0;
  std::streambuf* buf = in.rdbuf();
  for (int n = 0; n < kDetectLines && bytes < kDetectBytes; ++n) {
    line.clear();
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    // A line ends at LF or CR; an overlong one is cut at the byte budget.
    for (; c != std::char_traits<char>::eof() && c != '\n' && c != '\r' && bytes < kDetectBytes;
         c = buf->sbumpc(), ++bytes)
      line.push_back(static_cast<char>(c));
    ++bytes;
    for (const ProgramReader& p : program_table())
      for (std::string_view banner : p.banners)
        if (line.find(banner) != std::string::npos) return std::string(p.name);
  }
  return {};
}

}  // namespace x2q
