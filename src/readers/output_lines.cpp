#include "readers/output_lines.hpp"

#include <algorithm>
#include <fstream>

namespace x2q {

std::optional<std::size_t> OutputLines::find(std::string_view key, std::size_t from, std::size_t to) const {
  to = std::min(to, lines.size());
  for (std::size_t i = from; i < to; ++i)
    if (lines[i].find(key) != std::string::npos) return i;
  return std::nullopt;
}

std::optional<std::size_t> OutputLines::rfind(std::string_view key, std::size_t from, std::size_t to) const {
  to = std::min(to, lines.size());
  for (std::size_t i = to; i > from; --i)
    if (lines[i - 1].find(key) != std::string::npos) return i - 1;
  return std::nullopt;
}

void OutputLines::fail_at(std::size_t i, const std::string& what) const {
  throw InputError(file, static_cast<long>(i) + 1, what);
}

void OutputLines::fail(const std::string& what) const { throw InputError(file, 0, what); }

OutputLines read_output_lines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputError(file, 0, "cannot be opened for reading");
  OutputLines out;
  out.file = file;
  std::string line;
  bool pending = false;  // characters read since the last line end
  std::streambuf* buf = in.rdbuf();
  for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
    if (c == '\n' || c == '\r') {
      if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
      out.lines.push_back(std::move(line));
      line.clear();
      pending = false;
      continue;
    }
    pending = true;
    if (line.size() < kMaxOutputLine) line.push_back(static_cast<char>(c));
  }
  if (pending) out.lines.push_back(std::move(line));
  return out;
}

}  // namespace x2q
