#include "diag/notes.hpp"

#include <iostream>

namespace x2q {

namespace {
int g_warnings = 0;
}  // namespace

void warn(std::string_view message) {
  ++g_warnings;
  std::cerr << "x2quindarol: warning: " << message << '\n' << std::flush;
}

bool warnings_given() { return g_warnings > 0; }
int warning_count() { return g_warnings; }
void reset_warnings() { g_warnings = 0; }

void note(std::string_view message) { std::cerr << "x2quindarol: note: " << message << '\n' << std::flush; }

}  // namespace x2q
