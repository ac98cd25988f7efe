#include "readers/detect_program.hpp"

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace x2q {

namespace {

struct Banner {
  std::string_view text;  // found anywhere in a line
  std::string_view program;
};

// Each is printed once, at the top, by every version we read: Gaussian's
// first line and copyright, ORCA's boxed name, Q-Chem's welcome and copyright
// lines, the Psi4 and NWChem title lines, Molpro's boxed name (after the echo
// of its input), TeraChem's boxed motto.
constexpr std::array<Banner, 10> kBanners{{
    {"Entering Gaussian System", "Gaussian"},
    {"This is part of the Gaussian(R)", "Gaussian"},
    {"* O   R   C   A *", "ORCA"},
    {"Welcome to Q-Chem", "Q-Chem"},
    {"Q-Chem, Inc.", "Q-Chem"},
    {"Psi4: An Open-Source Ab Initio Electronic Structure Package", "Psi4"},
    {"Northwest Computational Chemistry Package", "NWChem"},
    {"Gaussian, Inc.", "Gaussian"},
    {"***  PROGRAM SYSTEM MOLPRO  ***", "Molpro"},
    {"Chemistry at the Speed of Graphics!", "TeraChem"},
}};

}  // namespace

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
    for (const Banner& b : kBanners)
      if (line.find(b.text) != std::string::npos) return std::string(b.program);
  }
  return {};
}

}  // namespace x2q
