#pragma once
// What the driver hands down the per-species pipeline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "companions/hostcommand.hpp"
#include "config/readcfg.hpp"
#include "readers/species.hpp"
#include "textio/textfile.hpp"
#include "textio/fixedtext.hpp"

namespace x2q {

// A species file name as read from an entry or the command line, less its
// trailing blanks: the name the file is opened under, whole however long.
std::string species_name(std::string_view raw);

// The copy commands of one species (numbers 3, 4, 6, 8 and 9). In single-file
// mode the two moments-of-inertia copies have one blank after the copy word.
HostCommand copycommand(int number, std::string_view copyword, std::string_view name,
                        bool single_file);

// Steps from writepelvoran to the last copy, for one species.
void run_species_pipeline(const Species& sp, std::string_view copyword, const RunSettings& settings,
                          double eref, bool single_file);

}  // namespace x2q
