#pragma once
// What a run takes from a species' output and what it works out instead, by
// the options of the run: applied to each species right after it is read, so
// the reference energy, the copies and the template all see the same values.
#include "chem/record.hpp"
#include "run/run_choices.hpp"

namespace x2q {

// Replaces what the choices say (with a note on standard error for each value
// replaced). A program that printed no symmetry number gets the geometry's,
// with a note, whatever the choices. `quiet`: the same, without the notes (a
// species read again later, when its notes are given).
void apply_species_choices(Species& sp, const RunChoices& choices, bool quiet = false);

}  // namespace x2q
