#pragma once
// The network at the end of a batch: notes where its energies mix kinds or
// levels, one table of channels and transition states on standard error, and
// the energy diagram on request. No file of the batch changes.
#include <string>
#include <vector>

#include "analysis/network/network.hpp"
#include "chem/record.hpp"
#include "run/run_choices.hpp"

namespace x2q {

// One species of the batch, kept for the summary.
struct BatchSpecies {
  std::string name, type;
  Species species;
  double energy = 0.0;  // hartree, as the batch used it
  std::string energy_kind;
};

// The first line of the summary on standard error: everything the batch says
// about its network comes after it.
inline constexpr const char* kNetworkHeading =
    "x2quindarol: the network (energies at 0 K from the batch's energies; quindarol.dat is as written):";

// Says nothing for a batch without a transition state (unless a diagram is asked for).
void network_summary(const std::vector<BatchSpecies>& batch, const std::vector<double>& temps, const std::string& eunit,
                     const RunChoices& choices);

}  // namespace x2q
