#pragma once
// The species file name of an entry or an argument, and (through the includes) the
// configuration settings the per-species pipeline takes with it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/read_cfg.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"

namespace x2q {

// A species file name as read from an entry or the command line, less its
// trailing blanks: the name the file is opened under, whole however long.
std::string species_name(std::string_view raw);

}  // namespace x2q
