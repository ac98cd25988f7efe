// The energy diagram read back as XML: every channel and TS is there, the
// levels stand in the order of their energies, every coordinate is a number.
#include "writers/energy_diagram.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers/svg_writer.hpp"

#ifdef X2Q_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

#ifdef X2Q_HAVE_EXPAT

struct Level {
  std::string cls, label;
  double energy = 0, y = NAN;
};

struct Parsed {
  bool svg_root = false;
  std::vector<Level> levels;
  std::vector<std::string> bad;  // attributes that should be numbers and are not
  int depth = 0;
  std::vector<std::string> texts;
};

void on_start(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& p = *static_cast<Parsed*>(data);
  const std::string el = name;
  if (p.depth++ == 0) p.svg_root = el == "svg";
  std::map<std::string, std::string> a;
  for (int i = 0; attrs[i]; i += 2) a[attrs[i]] = attrs[i + 1];
  for (const char* k : {"x", "y", "x1", "y1", "x2", "y2", "width", "height"}) {
    if (!a.count(k)) continue;
    std::size_t used = 0;
    double v = NAN;
    try {
      v = std::stod(a[k], &used);
    } catch (const std::exception&) {
    }
    if (!std::isfinite(v) || used != a[k].size()) p.bad.push_back(el + " " + k + "=" + a[k]);
  }
  if (el == "g" && (a["class"] == "channel" || a["class"] == "ts"))
    p.levels.push_back({a["class"], a["data-label"], std::stod(a["data-energy"])});
  if (el == "line" && !p.levels.empty() && std::isnan(p.levels.back().y) && a.count("y1"))
    p.levels.back().y = std::stod(a["y1"]);
}

void on_end(void* data, const XML_Char*) { --static_cast<Parsed*>(data)->depth; }

void on_text(void* data, const XML_Char* s, int len) {
  static_cast<Parsed*>(data)->texts.emplace_back(s, static_cast<std::size_t>(len));
}

Parsed parse(const std::string& doc) {
  Parsed p;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &p);
  XML_SetElementHandler(parser, on_start, on_end);
  XML_SetCharacterDataHandler(parser, on_text);
  const bool ok = XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK;
  const std::string why = ok ? "" : XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  if (!ok) throw std::runtime_error("not well-formed XML: " + why);
  return p;
}

// Two TSs over four channels, one side missing, a label to escape.
struct Made {
  std::vector<x2q::Species> sp = std::vector<x2q::Species>(6);
  std::vector<x2q::NetworkMember> members;
  x2q::Network net;
  Made() {
    const double hartree_per_kcal = 1.0 / 627.5094740631;
    const char* names[] = {"well", "ts1", "a", "b&c", "ts2", "d"};
    for (int i = 0; i < 6; ++i) members.push_back({names[i], i == 1 || i == 4 ? "TS" : "WELL", &sp[i], 0.0, "E+ZPE"});
    const auto channel = [&](std::vector<int> m, std::string label, double kcal) {
      x2q::Channel c;
      c.members = std::move(m);
      c.label = std::move(label);
      c.energy = kcal * hartree_per_kcal;
      net.channels.push_back(c);
    };
    channel({0}, "well", 0.0);
    channel({2, 3}, "a + b&c", 34.6);
    channel({5}, "d", -12.0);
    net.reference = 0;
    x2q::TsLink t1;
    t1.member = 1;
    t1.sides[0].members = {0};
    t1.sides[0].channel = 0;
    t1.sides[1].members = {2, 3};
    t1.sides[1].channel = 1;
    t1.energy = 38.0 * hartree_per_kcal;
    x2q::TsLink t2;
    t2.member = 4;
    t2.sides[0].members = {5};
    t2.sides[0].channel = 2;
    t2.sides[1].members = {-1};
    t2.sides[1].formulas = {"C2H5"};
    t2.sides[1].kind = x2q::MatchKind::Missing;
    t2.energy = 20.0 * hartree_per_kcal;
    net.ts = {t1, t2};
  }
};

TEST(EnergyDiagram, ReadsBackAsXmlWithEveryLevelInEnergyOrder) {
  const Made m;
  const Parsed p = parse(x2q::energy_diagram_svg(m.net, m.members, x2q::EnergyUnit::KcalPerMol));
  EXPECT_TRUE(p.svg_root);
  EXPECT_TRUE(p.bad.empty()) << p.bad.front();
  std::map<std::string, Level> by_label;
  for (const Level& l : p.levels) by_label[l.cls + ":" + l.label] = l;
  for (const char* want : {"channel:well", "channel:a + b&c", "channel:d", "ts:ts1", "ts:ts2"})
    EXPECT_EQ(by_label.count(want), 1u) << want;
  ASSERT_EQ(p.levels.size(), 5u);
  EXPECT_NEAR(by_label["ts:ts1"].energy, 38.0, 1e-4);
  // Higher energy, higher on the page (smaller y).
  for (const Level& a : p.levels)
    for (const Level& b : p.levels)
      if (a.energy > b.energy + 1e-9) {
        EXPECT_LT(a.y, b.y) << a.label << " above " << b.label;
      }
  bool says_missing = false;
  for (const std::string& t : p.texts) says_missing = says_missing || t.find("missing: C2H5") != std::string::npos;
  EXPECT_TRUE(says_missing);
  // In kJ/mol the same levels, 4.184 times as far apart.
  const Parsed kj = parse(x2q::energy_diagram_svg(m.net, m.members, x2q::EnergyUnit::KjPerMol));
  ASSERT_EQ(kj.levels.size(), 5u);
  EXPECT_NEAR(kj.levels[1].energy, 34.6 * 4.184, 1e-3);
}

#endif

TEST(Svg, NumbersAreFiniteAndTextIsEscaped) {
  EXPECT_THROW(x2q::Svg::number(NAN), std::invalid_argument);
  EXPECT_THROW(x2q::Svg::number(INFINITY), std::invalid_argument);
  EXPECT_EQ(x2q::Svg::escaped("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
  x2q::Svg s(10, 10);
  s.begin_group({{"class", "x"}});
  EXPECT_NE(s.str().find("</g>\n</svg>"), std::string::npos);  // an open group is closed
}

}  // namespace
