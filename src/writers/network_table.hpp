#pragma once
// The network as a table of channels and transition states, energies and
// barriers in the run's unit: the end of a batch and the check report show it.
#include <ostream>
#include <string>
#include <vector>

#include "analysis/network/network.hpp"
#include "chem/units.hpp"

namespace x2q {

// A hartree energy difference in `unit`.
double in_unit(double hartree, EnergyUnit unit);
// "ch4 + nh2", or the formulas looked for where a fragment is missing.
std::string side_label(const SideMatch& side, const std::vector<NetworkMember>& members);

// Lines indented by `indent`.
void write_network_table(std::ostream& out, const Network& net, const std::vector<NetworkMember>& members,
                         EnergyUnit unit, const std::string& indent);

}  // namespace x2q
