#pragma once
#include "chem/record.hpp"
#include "textio/text_file.hpp"

namespace x2q {
// The first WELL entry of the open configuration file: its species, whose
// ezpe is the reference energy, and its number among the entries (1 for the
// first). The file is left rewound. Stops the run when there is none or an
// entry cannot be read.
struct FirstWell {
  Species species;
  long entry = 0;
};
FirstWell find1stwell(TextFile& cfg);
}  // namespace x2q
