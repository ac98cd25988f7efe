#include "readers/program_table.hpp"

#include <exception>
#include <string>

#include "diag/input_error.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "readers/output_lines.hpp"
#include "readers/read_molpro.hpp"
#include "readers/read_nwchem.hpp"
#include "readers/read_orca.hpp"
#include "readers/read_psi4.hpp"
#include "readers/read_qchem.hpp"
#include "readers/read_terachem.hpp"
#include "textio/failure.hpp"

namespace x2q {

namespace {

Species read_gaussian_output(const std::string& file, Capacity capacity) {
  bool gaussian_like = false;
  Species sp = read_gaussian(file, capacity, gaussian_like);
  if (gaussian_like) return sp;
  // What no program wrote meets the Gaussian reader's own messages on standard
  // output, where the batch has always given them; the words on standard error
  // say what the file is.
  std::string names(program_table().back().name);
  for (const ProgramReader& p : program_table())
    if (&p != &program_table().back()) names += ", " + std::string(p.name);
  const std::string words = std::string(kNotFrequencyOutput) + " of a program x2quindarol reads (" + names + ")";
  for (Complaint* k : {&sp.data_complaint, &sp.geometry_complaint}) {
    if (!*k) continue;
    try {
      std::rethrow_exception(k->error);
    } catch (const Stop&) {
      k->error = std::make_exception_ptr(Stop{std::nullopt, words});
    } catch (const IoFailure&) {
      k->error = std::make_exception_ptr(IoFailure(file, file + ": " + words));
    } catch (...) {
    }
  }
  return sp;
}

// A reader whose molecules are as large as its output holds.
template <Species (*Read)(const std::string&)>
Species any_size(const std::string& file, Capacity) {
  return Read(file);
}

}  // namespace

const std::vector<ProgramReader>& program_table() {
  // Each banner is printed once, at the top, by every version we read: ORCA's
  // boxed name, Q-Chem's welcome and copyright lines, the Psi4 and NWChem title
  // lines, Molpro's boxed name (after the echo of its input), TeraChem's boxed
  // motto, Gaussian's first line and copyright.
  static const std::vector<ProgramReader> table = {
      {"ORCA", {"* O   R   C   A *"}, any_size<read_orca>},
      {"Q-Chem", {"Welcome to Q-Chem", "Q-Chem, Inc."}, any_size<read_qchem>},
      {"Psi4", {"Psi4: An Open-Source Ab Initio Electronic Structure Package"}, any_size<read_psi4>},
      {"NWChem", {"Northwest Computational Chemistry Package"}, any_size<read_nwchem>},
      {"Molpro", {"***  PROGRAM SYSTEM MOLPRO  ***"}, any_size<read_molpro>},
      {"TeraChem", {"Chemistry at the Speed of Graphics!"}, any_size<read_terachem>},
      {"Gaussian",
       {"Entering Gaussian System", "This is part of the Gaussian(R)", "Gaussian, Inc."},
       read_gaussian_output,
       true},
  };
  return table;
}

const ProgramReader* program_named(std::string_view name) {
  for (const ProgramReader& p : program_table())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace x2q
