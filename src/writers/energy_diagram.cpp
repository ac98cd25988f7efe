#include "writers/energy_diagram.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "textio/decimal_text.hpp"
#include "textio/failure.hpp"
#include "writers/network_table.hpp"
#include "writers/svg_writer.hpp"

namespace x2q {

namespace {

constexpr double kLeft = 90, kRight = 30, kTop = 60, kBottom = 50, kPlotHeight = 520;
constexpr double kLevelWidth = 90;

// 1, 2 or 5 times a power of ten, near range / 6.
double tick_step(double range) {
  const double raw = range / 6.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * p >= raw) return m * p;
  return 10.0 * p;
}

struct Level {
  double x = 0, e = 0;
};

}  // namespace

std::string energy_diagram_svg(const Network& net, const std::vector<NetworkMember>& members, EnergyUnit unit) {
  // Columns left to right: each TS after its first side, its other side after it.
  std::vector<int> channel_column(net.channels.size(), -1), ts_column(net.ts.size(), -1);
  int columns = 0;
  if (!net.channels.empty()) channel_column[0] = columns++;
  for (std::size_t t = 0; t < net.ts.size(); ++t) {
    int a = net.ts[t].sides[0].channel, b = net.ts[t].sides[1].channel;
    if (a < 0 ||
        (b >= 0 && channel_column[static_cast<std::size_t>(a)] < 0 && channel_column[static_cast<std::size_t>(b)] >= 0))
      std::swap(a, b);
    if (a >= 0 && channel_column[static_cast<std::size_t>(a)] < 0)
      channel_column[static_cast<std::size_t>(a)] = columns++;
    ts_column[t] = columns++;
    if (b >= 0 && channel_column[static_cast<std::size_t>(b)] < 0)
      channel_column[static_cast<std::size_t>(b)] = columns++;
  }
  for (int& c : channel_column)
    if (c < 0) c = columns++;

  std::size_t longest = 8;
  for (const Channel& c : net.channels) longest = std::max(longest, c.label.size());
  for (const TsLink& t : net.ts) longest = std::max(longest, members[static_cast<std::size_t>(t.member)].name.size());
  const double column_width = std::max(150.0, 7.0 * static_cast<double>(longest) + 24.0);
  const double width = kLeft + kRight + column_width * std::max(columns, 1);
  const double height = kTop + kPlotHeight + kBottom;

  std::vector<double> energies;
  for (const Channel& c : net.channels) energies.push_back(in_unit(c.energy, unit));
  for (const TsLink& t : net.ts)
    if (t.energy) energies.push_back(in_unit(*t.energy, unit));
  double lo = energies.empty() ? 0.0 : *std::min_element(energies.begin(), energies.end());
  double hi = energies.empty() ? 0.0 : *std::max_element(energies.begin(), energies.end());
  if (hi - lo < 1e-9) {
    lo -= 1.0;
    hi += 1.0;
  }
  const double pad = 0.08 * (hi - lo);
  lo -= pad;
  hi += pad;
  const auto y_of = [&](double e) { return kTop + (hi - e) / (hi - lo) * kPlotHeight; };
  const auto x_of = [&](int column) { return kLeft + column_width * (column + 0.5); };
  const std::string u(unit_label(unit));

  Svg svg(width, height);
  svg.rect(0, 0, width, height, {{"fill", "white"}});
  const Svg::Attributes font{{"font-family", "Helvetica, Arial, sans-serif"}, {"font-size", "12"}};
  // The given attributes, then the font's where not given.
  auto with = [&font](Svg::Attributes a) {
    for (const auto& f : font)
      if (std::none_of(a.begin(), a.end(), [&f](const auto& x) { return x.first == f.first; })) a.push_back(f);
    return a;
  };
  svg.text(kLeft, 28, "Energies at 0 K, " + u, with({{"font-size", "15"}, {"font-weight", "bold"}}));

  svg.begin_group({{"class", "axis"}});
  svg.line(kLeft - 20, kTop, kLeft - 20, kTop + kPlotHeight, {{"stroke", "black"}, {"stroke-width", "1"}});
  const double step = tick_step(hi - lo);
  for (double v = std::ceil(lo / step) * step; v <= hi + 1e-9 * step; v += step) {
    const double y = y_of(v);
    svg.line(kLeft - 25, y, kLeft - 20, y, {{"stroke", "black"}, {"stroke-width", "1"}});
    svg.text(kLeft - 28, y + 4, decimal_text(std::abs(v) < 1e-9 * step ? 0.0 : v, step < 1 ? 1 : 0),
             with({{"text-anchor", "end"}}));
  }
  const double mid = kTop + kPlotHeight / 2;
  svg.text(18, mid, "E(0 K) / " + u,
           with({{"text-anchor", "middle"}, {"transform", "rotate(-90 18 " + Svg::number(mid) + ")"}}));
  svg.end_group();

  std::vector<Level> channel_level(net.channels.size());
  for (std::size_t c = 0; c < net.channels.size(); ++c)
    channel_level[c] = {x_of(channel_column[c]), in_unit(net.channels[c].energy, unit)};

  // The lines from each TS to its sides, under the levels.
  svg.begin_group({{"class", "links"}});
  for (std::size_t t = 0; t < net.ts.size(); ++t) {
    if (!net.ts[t].energy) continue;
    const double x = x_of(ts_column[t]), y = y_of(in_unit(*net.ts[t].energy, unit));
    for (const SideMatch& s : net.ts[t].sides) {
      if (s.channel < 0) continue;
      const Level& l = channel_level[static_cast<std::size_t>(s.channel)];
      const double toward = l.x < x ? -1.0 : 1.0;
      svg.line(x + toward * kLevelWidth / 2, y, l.x - toward * kLevelWidth / 2, y_of(l.e),
               {{"stroke", "#555555"}, {"stroke-width", "1.2"}, {"stroke-dasharray", "5 3"}});
    }
  }
  svg.end_group();

  bool mixed = false;
  const auto level = [&](const std::string& cls, const std::string& label, double x, double e, bool mix,
                         const std::string& colour, const std::string& from) {
    mixed = mixed || mix;
    const double y = y_of(e);
    svg.begin_group({{"class", cls}, {"data-label", label}, {"data-energy", decimal_text(e, 4)}});
    svg.line(x - kLevelWidth / 2, y, x + kLevelWidth / 2, y, {{"stroke", colour}, {"stroke-width", "3"}});
    svg.text(x, y - 7, label + (mix ? " *" : ""), with({{"text-anchor", "middle"}, {"fill", colour}}));
    svg.text(x, y + 16, decimal_text(e, 2), with({{"text-anchor", "middle"}, {"fill", colour}}));
    if (!from.empty())
      svg.text(x, y + 29, from, with({{"text-anchor", "middle"}, {"fill", "#666666"}, {"font-size", "10"}}));
    svg.end_group();
  };
  // Channels of other atoms than the first are measured from their own first channel: said under them.
  const auto from_text = [&](int c) {
    const int from = net.channels[static_cast<std::size_t>(c)].from;
    if (from == 0) return std::string();
    return from == c ? std::string("(reference for its atoms)")
                     : "(from " + net.channels[static_cast<std::size_t>(from)].label + ")";
  };
  for (std::size_t c = 0; c < net.channels.size(); ++c)
    level("channel", net.channels[c].label, channel_level[c].x, channel_level[c].e, net.channels[c].mixed, "black",
          from_text(static_cast<int>(c)));
  for (std::size_t t = 0; t < net.ts.size(); ++t) {
    const TsLink& link = net.ts[t];
    if (!link.energy) continue;
    level("ts", members[static_cast<std::size_t>(link.member)].name, x_of(ts_column[t]), in_unit(*link.energy, unit),
          link.mixed, "#b03020", "");
    std::string missing;
    for (const SideMatch& s : link.sides)
      for (std::size_t f = 0; f < s.members.size(); ++f)
        if (s.members[f] < 0) missing += (missing.empty() ? "" : ", ") + s.formulas[f];
    if (!missing.empty())
      svg.text(x_of(ts_column[t]), y_of(in_unit(*link.energy, unit)) + 32, "missing: " + missing,
               with({{"text-anchor", "middle"}, {"fill", "#b03020"}, {"font-style", "italic"}}));
  }
  if (mixed)
    svg.text(kLeft, height - 16, "* mixes energies of different kinds or levels of theory: not comparable",
             with({{"font-style", "italic"}}));
  return svg.str();
}

void write_energy_diagram(const std::string& path, const Network& net, const std::vector<NetworkMember>& members,
                          EnergyUnit unit) {
  const std::string svg = energy_diagram_svg(net, members, unit);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << svg;
  out.close();
  if (!out) throw IoFailure(path, "cannot write the diagram '" + path + "'");
}

}  // namespace x2q
