#include "run/file_context.hpp"

#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

void with_file_context(std::string_view name, const std::function<void()>& step) {
  try {
    step();
  } catch (Stop& stop) {
    const std::string file(trimmed(name));
    if (stop.detail.empty())
      stop.detail = "stopped at '" + file + "'";
    else if (stop.detail.find(file) == std::string::npos)
      stop.detail = "'" + file + "': " + stop.detail;
    throw;
  }
}

}  // namespace x2q
