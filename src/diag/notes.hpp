#pragma once
// Words on standard error that change no file: warnings, which the run counts
// and which make its exit status 1, and notes, which change nothing.
#include <string_view>

namespace x2q {

// Run-wide record of warnings given on standard error; they make the final
// exit status 1.
void warn(std::string_view message);
bool warnings_given();
int warning_count();
void reset_warnings();

// A remark on standard error ("x2quindarol: note: ..."): changes no file and no status.
void note(std::string_view message);

}  // namespace x2q
