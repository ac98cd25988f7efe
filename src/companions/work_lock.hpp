#pragma once
namespace x2q {
// Takes an advisory exclusive lock on the working folder for the rest of the
// process (the system releases it when the run ends, however it ends). False
// when another run holds it. Two runs in one folder would share the scratch
// files of the companions.
bool lock_working_folder();
}  // namespace x2q
