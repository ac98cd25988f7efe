#include "writers/network_table.hpp"

#include <cstdio>

#include "chem/constants.hpp"

namespace x2q {

namespace {

std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.4f", v);
  return buf;
}

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

}  // namespace

double in_unit(double hartree, EnergyUnit unit) { return from_kjmol(hartree * phys::hartree_kjmol, unit); }

std::string side_label(const SideMatch& side, const std::vector<NetworkMember>& members) {
  if (side.members.empty()) return "(not known)";
  std::string t;
  for (std::size_t k = 0; k < side.members.size(); ++k)
    t += (t.empty() ? "" : " + ") +
         (side.members[k] >= 0 ? members[static_cast<std::size_t>(side.members[k])].name : side.formulas[k] + "?");
  return t;
}

void write_network_table(std::ostream& out, const Network& net, const std::vector<NetworkMember>& members,
                         EnergyUnit unit, const std::string& indent) {
  const std::string u(unit_label(unit));
  std::size_t width = 24;
  for (const Channel& c : net.channels) width = std::max(width, c.label.size() + 2);
  const auto dash = padded("", 11) + "-";
  out << indent << padded("channel", width) << "      E(0 K)   measured from (" << u << ")\n";
  for (const Channel& c : net.channels)
    out << indent << padded(c.label, width) << num(in_unit(c.energy, unit)) << "   "
        << net.channels[static_cast<std::size_t>(c.from)].label << (c.mixed ? "  (mixed levels)" : "") << '\n';
  if (net.ts.empty()) return;
  out << indent << padded("TS", width) << "      E(0 K)     forward     reverse   joins (" << u << ")\n";
  for (const TsLink& t : net.ts) {
    const NetworkMember& m = members[static_cast<std::size_t>(t.member)];
    out << indent << padded(m.name, width) << (t.energy ? num(in_unit(*t.energy, unit)) : dash)
        << (t.forward ? num(in_unit(*t.forward, unit)) : dash) << (t.reverse ? num(in_unit(*t.reverse, unit)) : dash)
        << "   " << side_label(t.sides[0], members) << " <-> " << side_label(t.sides[1], members)
        << (t.mixed ? "  (mixed levels)" : "") << '\n';
  }
}

}  // namespace x2q
