#include "run/file_context.hpp"

#include <new>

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
  } catch (const std::bad_alloc&) {
    // Memory runs out on a file too large for the machine: a failure of that
    // file, like one that cannot be read.
    const std::string file(trimmed(name));
    throw IoFailure(file, "not enough memory to process '" + file + "'");
  }
}

}  // namespace x2q
