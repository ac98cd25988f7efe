#pragma once
// An energy diagram of the network as SVG: channels as levels labelled with
// their species and energies, transition states as levels between the channels
// they join, lines from each TS to its sides, the energy axis in the run's unit.
#include <string>
#include <vector>

#include "analysis/network/network.hpp"
#include "chem/units.hpp"

namespace x2q {

std::string energy_diagram_svg(const Network& net, const std::vector<NetworkMember>& members, EnergyUnit unit);
// Writes it to `path`; throws IoFailure when the file cannot be written.
void write_energy_diagram(const std::string& path, const Network& net, const std::vector<NetworkMember>& members,
                          EnergyUnit unit);

}  // namespace x2q
