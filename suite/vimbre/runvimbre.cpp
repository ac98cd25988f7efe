/*
 * Does the whole job from input text to written table and turns a file that cannot be opened or
 * written, or an InputError, into a message and an exit status. Rows are gathered in the order of
 * species and temperatures, which the writer relies on to match them.
 */
#include <fstream>
#include <sstream>

#include "vimbre/runvimbre.hpp"
#include "vimbre/vimbre.hpp"

namespace vimbre {

namespace {
bool write_text(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a write that fails only at this point still shows in the state
  // tested next.
  out.close();
  return static_cast<bool>(out);
}
}  // namespace

int runvimbre(const std::string& input, const std::string& output, std::ostream& err) {
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    err << "vimbre: " << input << ": cannot open the file\n";
    // A report left from an earlier species must not pass for this one.
    write_text(output, " vimbre: " + input + ": cannot open the file\r\n");
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    ThermInput data = readvimbredat(text.str(), input);
    std::vector<std::vector<ThermRow>> rows;
    for (const Species& sp : data.species) {
      rows.emplace_back();
      for (double t : data.temperatures) {
        try {
          rows.back().push_back(thermalfunctions(sp, data.pressure, data.unit, t));
        } catch (const InputError& e) {
          throw InputError(input, e.line(), e.message());
        }
      }
    }
    if (!write_text(output, writevimbreout(data, input, rows))) {
      err << "vimbre: " << output << ": cannot write the file\n";
      return 2;
    }
  } catch (const InputError& e) {
    err << "vimbre: " << e.what() << "\n";
    // The result is ignored: the message is already on `err`, and the status stays 1 even if the
    // report cannot be written.
    write_text(output, std::string(" vimbre: ") + e.what() + "\r\n");
    return 1;
  }
  return 0;
}

}  // namespace vimbre
