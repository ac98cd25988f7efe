#pragma once
#include <string>

#include "pelvoran/molecule.hpp"
#include "pelvoran/principal_moments.hpp"

namespace pelvoran {

// The report: title, the atom table (introduced by a line beginning " NUMBER",
// ended by an empty line), the principal moments as "IA = v IB = v IC = v" after
// a line beginning "PRINCIPAL MOMENTS OF INERTIA", and the rotational constants.
// Lines end in CR LF.
std::string format_pelvoran_out(const Molecule& mol, const Inertia& inertia);

// Writes the report to the named file; throws FileError when it cannot.
void write_pelvoran_out(const std::string& file, const Molecule& mol, const Inertia& inertia);

}  // namespace pelvoran
