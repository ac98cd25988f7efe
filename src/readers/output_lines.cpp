#include "readers/output_lines.hpp"

#include <algorithm>
#include <utility>

#include "diag/input_error.hpp"
#include "textio/text_file.hpp"

namespace x2q {

std::optional<std::size_t> LogText::find(std::string_view key, std::size_t from, std::size_t to) const {
  to = std::min(to, lines.size());
  for (std::size_t i = from; i < to; ++i)
    if (lines[i].find(key) != std::string_view::npos) return i;
  return std::nullopt;
}

std::optional<std::size_t> LogText::rfind(std::string_view key, std::size_t from, std::size_t to) const {
  to = std::min(to, lines.size());
  for (std::size_t i = to; i > from; --i)
    if (lines[i - 1].find(key) != std::string_view::npos) return i - 1;
  return std::nullopt;
}

void LogText::fail_at(std::size_t i, const std::string& what) const {
  throw InputError(file, static_cast<long>(i) + 1, what);
}

void LogText::fail(const std::string& what) const { throw InputError(file, 0, what); }

LogText read_log_text(const std::string& file) {
  TextFile in(file, OpenMode::MustExist);
  auto text = std::make_shared<std::string>();
  LogText log{file, text, {}};
  in.read_all_lines(*text, log.lines);
  in.close();
  return log;
}

LogText read_output_lines(const std::string& file) {
  std::unique_ptr<TextFile> in = TextFile::try_open(file, OpenMode::MustExist);
  if (!in) throw InputError(file, 0, "cannot be opened for reading");
  auto text = std::make_shared<std::string>();
  LogText out{file, text, {}};
  try {
    in->read_all_lines(*text, out.lines);
  } catch (const IoFailure& e) {
    throw InputError(file, e.line(), e.what());
  }
  return out;
}

OutputCursor::OutputCursor(const std::string& file) : file_(file), in_(TextFile::try_open(file, OpenMode::MustExist)) {
  if (!in_) throw InputError(file, 0, "cannot be opened for reading");
}

OutputCursor::~OutputCursor() = default;

bool OutputCursor::next() {
  if (ended_) return false;
  try {
    if (in_->try_read_view(line_) == Outcome::Done) {
      ++number_;
      return true;
    }
  } catch (const IoFailure& e) {
    throw InputError(file_, 0, e.what());
  }
  ended_ = true;
  line_ = "";
  return false;
}

LogText LogText::of_lines(std::string file, const std::vector<std::string>& lines) {
  auto text = std::make_shared<std::string>();
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  // The lines joined by LF (no line read holds a line end), and views of them.
  for (const std::string& line : lines) {
    spans.emplace_back(text->size(), line.size());
    text->append(line);
    text->push_back('\n');
  }
  LogText log{std::move(file), text, {}};
  log.lines.reserve(spans.size());
  for (const auto& [at, n] : spans) log.lines.emplace_back(text->data() + at, n);
  return log;
}

}  // namespace x2q
