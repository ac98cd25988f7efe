#pragma once
// What the driver hands down the per-species pipeline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/textfile.hpp"
#include "textio/fixedtext.hpp"

namespace x2q {

// The settings of the configuration header that the pipeline uses.
struct RunSettings {
  std::string eunit = blanks(4);
  std::int32_t ntemp = 0;
  std::string templist = blanks(72);
  std::string punit = blanks(4);
  std::string grainline = blanks(72);
};

// The header of the open configuration file, read from its first line.
RunSettings readrunsettings(TextFile& cfg);


// A species file name as the readers take it: blank-padded to 72 characters,
// or as long as it is when longer.
std::string species_name(std::string_view raw);

}  // namespace x2q
