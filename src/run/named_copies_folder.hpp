#pragma once
// The folder a species' copies go to: beside its file, wherever that is.
#include <string>
#include <string_view>

#include "run/run_choices.hpp"

namespace x2q {

// The folder part of the species file's name ("" for the working folder).
std::string species_folder(std::string_view name);

// Locks that folder for the run (see lock_folder), unless the choices say
// --no-lock; a Stop naming it when another run holds it or it cannot be locked.
void lock_species_folder(std::string_view name, const RunChoices& choices);

// A note when the name leads outside the working folder (an absolute name, or
// one through ..): the copies are written there, beside the file.
void note_copies_outside(std::string_view name);

}  // namespace x2q
