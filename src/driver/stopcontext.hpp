#pragma once
// Stops that say where: the detail line on standard error names the file and,
// where there is one, the line and its text.
#include <functional>
#include <string>
#include <string_view>

#include "textio/failure.hpp"
#include "textio/textfile.hpp"

namespace x2q {
// Runs `step` for the species file `name`; a stop met inside it gets the file
// named in its detail.
void with_file_context(std::string_view name, const std::function<void()>& step);
// The `n`th line (from 1) of a file as it stands, without its line end; "" when
// there is none.
std::string line_of_file(const std::string& file, long n);
// The stop for a species entry of the configuration that cannot be read (the
// last line the read took).
Stop entry_stop(const TextFile& cfg);
}  // namespace x2q
