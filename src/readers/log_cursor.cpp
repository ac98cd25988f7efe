#include "readers/log_cursor.hpp"

#include <string>
#include <utility>

#include "textio/text_file.hpp"

namespace x2q {

namespace {

// The lines joined by LF (no line read holds a line end), and views of them.
class Joined {
 public:
  void add(std::string_view line) {
    spans_.emplace_back(text_->size(), line.size());
    text_->append(line);
    text_->push_back('\n');
  }
  LogText done(std::string file) {
    LogText log{std::move(file), text_, {}};
    log.lines.reserve(spans_.size());
    for (const auto& [at, n] : spans_) log.lines.emplace_back(text_->data() + at, n);
    return log;
  }

 private:
  std::shared_ptr<std::string> text_ = std::make_shared<std::string>();
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

}  // namespace

LogText read_log_text(const std::string& file) {
  TextFile in(file, OpenMode::MustExist);
  auto text = std::make_shared<std::string>();
  LogText log{file, text, {}};
  in.read_all_lines(*text, log.lines);
  in.close();
  return log;
}

LogText LogText::of_lines(std::string file, const std::vector<std::string>& lines) {
  Joined joined;
  for (const std::string& line : lines) joined.add(line);
  return joined.done(std::move(file));
}

}  // namespace x2q
