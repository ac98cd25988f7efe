/*
 * Computes the table in memory, one list of rows per species and one row per temperature, and
 * writes it last, so a failed read or calculation leaves only the report and reaches the caller as
 * the original exception.
 */
#include "vimbre/run_vimbre.hpp"

#include "common/files.hpp"
#include "vimbre/vimbre.hpp"

namespace vimbre {

namespace {
void leave_report(const std::string& output, const std::string& what) {
  try {
    suite::write_file(output, " vimbre: " + what + "\r\n");
  } catch (const suite::FileError&) {
    // The failure that brought us here is the one to report.
  }
}
}  // namespace

void run_vimbre(const std::string& input, const std::string& output) {
  std::string text;
  ThermInput data;
  std::vector<std::vector<ThermRow>> rows;
  try {
    text = suite::read_file(input);
    data = read_vimbre_dat(text, input);
    for (const Species& sp : data.species) {
      rows.emplace_back();
      for (double t : data.temperatures) {
        try {
          rows.back().push_back(thermal_functions(sp, data.pressure, data.unit, t));
        } catch (const InputError& e) {
          // The level sums throw with an empty file name; rebuilding the error adds the input's
          // name and keeps its line and message.
          throw InputError(input, e.line(), e.message());
        }
      }
    }
  } catch (const InputError& e) {
    leave_report(output, e.what());
    throw;
  } catch (const suite::FileError& e) {
    leave_report(output, e.what());
    throw;
  }
  suite::write_file(output, write_vimbre_out(data, input, rows));
}

}  // namespace vimbre
