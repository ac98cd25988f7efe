#pragma once
// The reads of sorvantelic.cfg that the first-WELL lookup, the batch driver
// and the template writer share: the seven header lines and the entries.
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"

namespace x2q {

// The run settings: the seven lines of the configuration header.
struct RunSettings {
  std::string eunit = blanks(4);       // line 1
  std::int32_t ntemp = 0;              // line 2
  std::string templist = blanks(72);   // line 3
  std::string punit = blanks(4);       // line 4
  std::int32_t npress = 0;             // line 5
  std::string presslist = blanks(72);  // line 6
  std::string grainline = blanks(72);  // line 7

  // A value that could not be read is a failure only for a reader that uses
  // its line (the lookup uses none, the batch lines 1, 2 and 4, the template
  // 1, 4 and 5), raised when that reader asks for the line.
  std::array<std::exception_ptr, 7> unreadable;
  void need(int line) const;
};

// The positive temperatures of line 3, at most as many as line 2 gives (K);
// empty when none can be read.
std::vector<double> header_temperatures(const RunSettings& s);

// The header of the open configuration file, from its current line (its
// first). Lines 1, 2, 4 and 5 are free-form reads, 3, 6 and 7 whole lines;
// a file that ends within the header throws IoFailure at once.
RunSettings read_cfg_header(TextFile& cfg);

// One species entry: number, species file name, structure type.
struct CfgEntry {
  std::int32_t index = 0;
  std::string name = blanks(kNameRoom);
  std::string type = blanks(4);
};

// The next entry: Done, EndOfFile, or BadValue for an entry that cannot be read.
Outcome try_read_cfg_entry(TextFile& cfg, CfgEntry& entry);
// The next entry; false at the end of the file. An entry that cannot be read
// stops the run with "Error reading sorvantelic.cfg file." and closes the file.
bool read_cfg_entry(TextFile& cfg, CfgEntry& entry);

// The `n`th line (from 1) of a file as it stands, without its line end; "" when
// there is none.
std::string line_of_file(const std::string& file, long n);
// The stop for a species entry of the configuration that cannot be read (the
// last line the read took), with a detail saying why.
Stop entry_stop(const TextFile& cfg);

}  // namespace x2q
