#include "driver/exitstatus.hpp"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "companions/hostcommand.hpp"
#include "driver/x2quindarol.hpp"
#include "readers/inputerror.hpp"
#include "textio/failure.hpp"
#include "textio/textfile.hpp"

namespace x2q {

namespace {

constexpr const char* kUsage =
    "Usage: x2quindarol [FILE.log]\n"
    "\n"
    "Prepares the inputs of the kinetics suite from Gaussian frequency outputs.\n"
    "\n"
    "Batch mode (no argument): reads sorvantelic.cfg in the working directory,\n"
    "creating it through a dialogue when it is missing (or asking to overwrite\n"
    "it), runs every listed species through pelvoran, kortal and vimbre, keeps\n"
    "the per-species copies .coords, .coords.out, .vibs, .therm and .therm.out,\n"
    "the energies list 'energies', and writes the template quindarol.dat.\n"
    "\n"
    "Single-file mode (one argument): processes that one Gaussian output with\n"
    "fixed settings (KCAL, 298 K, ATM) and the species itself as energy\n"
    "reference; no configuration file and no template.\n"
    "\n"
    "The companion programs are run from the search path (PATH).\n"
    "\n"
    "Exit status: 0 run completed; 1 run stopped, or a warning was given\n"
    "(missing copy source, companion missing or failing); 2 a file could not\n"
    "be opened, read or written.\n"
    "\n"
    "Options: -h, --help  this text; --version  the version.\n";

// Called from the handlers of run_guarded: an exception from flush_all is swallowed so that it
// cannot replace the failure being reported. Standard output is flushed even then, and so comes
// before the message on standard error.
void flush_quietly() {
  try {
    TextFile::flush_all();
  } catch (...) {
  }
  std::cout.flush();
}

}  // namespace

int exit_status_of_run(int argc, const char* const* argv) {
  const std::string_view first = argc > 1 && argv[1] ? std::string_view(argv[1]) : std::string_view();
  if (first == "--help" || first == "-h") {
    std::cout << kUsage << std::flush;
    return 0;
  }
  if (first == "--version") {
    std::cout << "x2quindarol " << X2Q_VERSION << '\n' << std::flush;
    return 0;
  }
  try {
    x2quindarol(first);
    TextFile::flush_all();
    std::cout.flush();
    return warnings_given() ? 1 : 0;
  } catch (const Stop& stop) {
    flush_quietly();
    if (stop.text) std::cerr << "STOP " << *stop.text << '\n' << std::flush;
    return 1;
  } catch (const InputError& error) {
    // An output no reader could take: a stop naming the file, as the
    // readers' own messages are.
    try {
      TextFile::console_out().write_free({std::string(error.what())});
    } catch (...) {
    }
    flush_quietly();
    return 1;
  } catch (const IoFailure& failure) {
    flush_quietly();
    // The report always names the file, whatever the failing routine said.
    const std::string what = failure.what();
    std::cerr << "x2quindarol: ";
    if (!failure.file().empty() && what.find(failure.file()) == std::string::npos)
      std::cerr << "'" << failure.file() << "': ";
    std::cerr << what << '\n' << std::flush;
    return 2;
  } catch (const std::exception& e) {
    // A fault of the program itself; still keep what was written so far.
    flush_quietly();
    std::cerr << "x2quindarol: internal error: " << e.what() << '\n' << std::flush;
    return 2;
  }
}

}  // namespace x2q
