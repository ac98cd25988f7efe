#pragma once
// Reads the tables back from the text of a vimbre.out, for tests and tools.
#include <string>
#include <vector>

#include "vimbre/vimbre.hpp"

namespace vimbre {

struct ThermTable {
  double relative_energy = 0;  // as stated beside the table
  std::vector<ThermRow> rows;
};

// Every table of the text in order (one per species block); empty when there
// is none, as in the output of a run that failed.
std::vector<ThermTable> read_therm_table(const std::string& text);

// The same under its earlier name, which the converter's whole-chain test uses.
inline std::vector<ThermTable> readthermtable(const std::string& text) { return read_therm_table(text); }

}  // namespace vimbre
