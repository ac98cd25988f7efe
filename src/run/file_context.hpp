#pragma once
// Stops that say where: the detail line on standard error names the file and,
// where there is one, the line and its text.
#include <functional>
#include <string>
#include <string_view>

#include "config/read_cfg.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2q {
// Runs `step` for the species file `name`; a stop met inside it gets the file
// named in its detail, and running out of memory is a file failure naming it.
void with_file_context(std::string_view name, const std::function<void()>& step);
}  // namespace x2q
