#include "cli/exit_status.hpp"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "check/run_check.hpp"
#include "cli/options.hpp"
#include "companions/host_command.hpp"
#include "companions/interrupt_cleanup.hpp"
#include "companions/work_lock.hpp"
#include "diag/notes.hpp"
#include "diag/run_guarded.hpp"
#include "run/apply_choices.hpp"
#include "run/network_summary.hpp"
#include "run/x2quindarol.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

constexpr const char* kUsage =
    "Usage: x2quindarol [OPTION]... [FILE.log]...\n"
    "\n"
    "Prepares the inputs of the kinetics suite from frequency-calculation outputs\n"
    "of Gaussian, ORCA, Q-Chem, Psi4, NWChem, Molpro or TeraChem (the program is\n"
    "told by the file's content).\n"
    "\n"
    "Batch mode (no file): reads sorvantelic.cfg in the working directory,\n"
    "creating it through a dialogue when it is missing (or asking to overwrite\n"
    "it), runs every listed species through pelvoran, kortal and vimbre, keeps\n"
    "the per-species copies .coords, .coords.out, .vibs, .therm and .therm.out,\n"
    "the energies list 'energies', and writes the template quindarol.dat.\n"
    "\n"
    "Single-file mode (one or more files): processes each output in\n"
    "turn with fixed settings (KCAL, 298 K, ATM) and the species itself as\n"
    "energy reference; no configuration file and no template.\n"
    "\n"
    "A copy or template that would replace a file with other content keeps the\n"
    "old one under its name with ~ appended (older ones as NAME.~1~ ... NAME.~9~).\n"
    "One run at a time per folder.\n"
    "The companion programs are run from the search path (PATH).\n"
    "\n"
    "Exit status: 0 run completed; 1 run stopped, or a warning was given\n"
    "(missing copy source, companion missing or failing); 2 a file could not\n"
    "be opened, read or written, or the command line cannot be taken. With\n"
    "several files, the worst status of any of them. With --check: 0 every\n"
    "file read and no finding marked error; 1 a finding marked error; 2 a file\n"
    "could not be read.\n"
    "\n"
    "Options (before the files):\n";

std::vector<StatedChannel> stated_channels(const RunOptions& o) {
  std::vector<StatedChannel> out;
  for (const std::string& c : o.channels) out.push_back(parse_stated_channel(c));
  return out;
}

}  // namespace

int exit_status_of_run(int argc, const char* const* argv) {
  RunOptions options;
  try {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    options = parse_options(args);
  } catch (const OptionError& e) {
    std::cerr << "x2quindarol: " << e.what() << '\n' << std::flush;
    return 2;
  }
  if (options.help) {
    std::cout << kUsage << options_help() << std::flush;
    return 0;
  }
  if (options.version) {
    std::cout << "x2quindarol " << X2Q_VERSION << '\n' << std::flush;
    return 0;
  }
  if (options.check) {
    // Reads only: no lock, no companion, no file written.
    std::vector<CheckEntry> entries;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
      const auto scan = options.scans.find(i);
      entries.push_back({options.files[i], "",
                         scan == options.scans.end() ? std::nullopt : std::optional<std::string>(scan->second)});
    }
    int report_status = 0;
    options.run.channels = stated_channels(options);
    options.run.diagram = options.diagram;
    const int status = run_guarded([&] { report_status = run_check(entries, options.json, options.run); });
    return std::max(status, report_status);
  }
  options.run.channels = stated_channels(options);
  options.run.diagram = options.diagram;
  install_interrupt_cleanup();
  // Before anything is written: a second run in this folder touches nothing.
  if (options.run.lock_folders) {
    const FolderLock lock = lock_folder("");
    if (lock.result != FolderLock::Locked) {
      std::cerr << "x2quindarol: " << lock.refusal("") << '\n' << std::flush;
      return 1;
    }
  }
  int files_status = 0;
  int status = run_guarded([&] { files_status = x2quindarol(options.files, options.run); });
  status = std::max({status, files_status, warnings_given() ? 1 : 0});
  if (warnings_given()) {
    const int n = warning_count();
    std::cerr << "x2quindarol: " << n << (n == 1 ? " warning" : " warnings") << " above; exit status " << status << '\n'
              << std::flush;
  }
  return status;
}

}  // namespace x2q
