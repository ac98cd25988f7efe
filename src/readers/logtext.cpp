#include <string>

#include "readers/logcursor.hpp"
#include "textio/textfile.hpp"

namespace x2q {

LogText read_log_text(const std::string& file) {
  TextFile in(file, OpenMode::MustExist);
  LogText log{file, {}};
  std::string line;
  while (in.try_read_line(line) == Outcome::Done) log.lines.push_back(line);
  in.close();
  return log;
}

}  // namespace x2q
