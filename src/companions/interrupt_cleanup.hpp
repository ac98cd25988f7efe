#pragma once
// What an interrupted run leaves behind. The temporary files of the run and
// the companion running at the moment are recorded here, so that SIGINT or
// SIGTERM removes the one and ends the other before the run exits.
#include <string>

namespace x2q {

// Installs the SIGINT and SIGTERM handlers (once; later calls do nothing).
void install_interrupt_cleanup();

// A temporary file made by the run, removed on an interrupt until forgotten.
void track_temporary(const std::string& name);
void forget_temporary(const std::string& name);

// The process group of the companion running now (0: none), ended on an interrupt.
void set_running_group(int pgid);

}  // namespace x2q
