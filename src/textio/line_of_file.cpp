#include "textio/line_of_file.hpp"

#include <fstream>

namespace x2q {

std::string line_of_file(const std::string& file, long n) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  for (long i = 0; i < n; ++i) {
    if (!std::getline(in, line)) return {};
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace x2q
