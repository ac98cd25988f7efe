// The network of a check over the real logs: what each TS joins, the channel
// energies and barriers against a hand calculation from the logs' own printed
// lines, the warnings, --channel, and the diagram.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/printed_log.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kHartreeKjmol = 2625.4996394799;  // CODATA 2018

struct Entry {
  std::string base, type;
  fs::path dir;
};

// A folder with the logs linked in and a configuration listing them (KCAL,
// 298.15 and 1000 K); --check --json over it with `extra` options.
json check_network(const std::vector<Entry>& entries, const std::vector<std::string>& extra = {},
                   std::string* text = nullptr) {
  std::string cfg = " KCAL\n 2\n 298.15 1000\n ATM\n 1\n 1\n 10    400     900     50000\n";
  int i = 1;
  for (const Entry& e : entries) {
    fs::create_symlink(e.dir / (e.base + ".log"), e.base + ".log");
    cfg += " " + std::to_string(i++) + " " + e.base + ".log " + e.type + "\n";
  }
  x2qtest::write_file("sorvantelic.cfg", cfg);
  std::vector<std::string> argv = {(x2qtest::bin_dir() / "x2quindarol").string(), "--check", "--json"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  const auto r = x2qtest::run_program(argv);
  EXPECT_LE(r.status, 1) << r.err;
  if (text) {
    argv.erase(argv.begin() + 2);
    *text = x2qtest::run_program(argv).out;
  }
  return json::parse(r.out);
}

std::set<std::string> side_names(const json& side) {
  std::set<std::string> s;
  for (const json& f : side.at("fragments"))
    s.insert(f.at("species").is_null() ? "?" : f.at("species").get<std::string>());
  return s;
}

const json& ts_named(const json& report, const std::string& name) {
  for (const json& t : report.at("network").at("transition_states"))
    if (t.at("name") == name) return t;
  ADD_FAILURE() << "no TS " << name;
  static const json none;
  return none;
}

bool has_finding(const json& report, const std::string& code, const std::string& words) {
  for (const json& f : report.at("findings"))
    if (f.at("code") == code && f.at("text").get<std::string>().find(words) != std::string::npos) return true;
  return false;
}

const json* channel_labelled(const json& report, const std::string& label) {
  for (const json& c : report.at("network").at("channels"))
    if (c.at("label") == label) return &c;
  return nullptr;
}

std::vector<Entry> ts1_batch(const fs::path& g) {
  return {{"ch4", "WELL", g}, {"nh2", "PROD", g}, {"ts1", "TS", g}, {"ch3", "PROD", g}, {"nh3", "PROD", g}};
}

TEST(Network, Ts1JoinsMethaneAndAmidogenToMethylAndAmmonia) {
  GAUSSIAN_OR_SKIP();
  const fs::path g = x2qtest::gaussian_dir();
  x2qtest::TempCwd cwd;
  std::string text;
  const json r = check_network(ts1_batch(g), {}, &text);
  const json& t = ts_named(r, "ts1");
  EXPECT_EQ(side_names(t.at("sides")[0]), (std::set<std::string>{"ch4", "nh2"}));
  EXPECT_EQ(side_names(t.at("sides")[1]), (std::set<std::string>{"ch3", "nh3"}));
  for (const json& s : t.at("sides")) EXPECT_EQ(s.at("match"), "bond_graph");
  // By hand from the E+ZPE lines the logs print.
  const auto e = [&](const char* b) { return x2qtest::printed(g / (std::string(b) + ".log")).ezpe; };
  const double fwd = e("ts1") - e("ch4") - e("nh2"), rev = e("ts1") - e("ch3") - e("nh3");
  EXPECT_NEAR(t.at("barrier_forward_hartree").get<double>(), fwd, 1e-9);
  EXPECT_NEAR(t.at("barrier_reverse_hartree").get<double>(), rev, 1e-9);
  EXPECT_NEAR(t.at("barrier_forward_kjmol").get<double>(), fwd * kHartreeKjmol, 1e-5);
  const json* products = channel_labelled(r, "ch3 + nh3");
  ASSERT_NE(products, nullptr);
  EXPECT_NEAR(products->at("energy_0k_hartree").get<double>(), e("ch3") + e("nh3") - e("ch4") - e("nh2"), 1e-9);
  EXPECT_EQ(products->at("measured_from"), "ch4 + nh2");  // the CH4 well alone has other atoms
  // Neither side is one entry of the template.
  EXPECT_TRUE(t.at("template_indexes")[0].is_null() && t.at("template_indexes")[1].is_null());
  ASSERT_EQ(t.at("eckart").size(), 2u);
  EXPECT_GT(t.at("eckart")[0].get<double>(), t.at("wigner")[0].get<double>());
  EXPECT_FALSE(t.at("mixed_levels").get<bool>());
  // The text gives the barriers in the run's unit, kcal/mol.
  char want[64];
  std::snprintf(want, sizeof want, "%.4f", fwd * kHartreeKjmol / 4.184);
  EXPECT_NE(text.find("Del-E forward " + std::string(want)), std::string::npos) << text;
}

TEST(Network, HydrogenAndEthyleneJoinTheEthylWell) {
  GAUSSIAN_OR_SKIP();
  const fs::path g = x2qtest::gaussian_dir();
  const fs::path rw = g.parent_path() / "realworld";
  if (!fs::exists(rw / "ethyl_cbsqb3.log")) GTEST_SKIP() << "no " << rw / "ethyl_cbsqb3.log";
  const std::vector<Entry> batch = {
      {"ethyl_cbsqb3", "WELL", rw}, {"ts_h_c2h4", "TS", g}, {"c2h4", "PROD", g}, {"h", "PROD", g}};
  const auto p = [&](const Entry& e) { return x2qtest::printed(e.dir / (e.base + ".log")); };
  const double ts = p(batch[1]).ezpe;  // the TS log has no composite energy
  {
    x2qtest::TempCwd cwd;
    const json r = check_network(batch, {"--energy=composite"});
    const json& t = ts_named(r, "ts_h_c2h4");
    EXPECT_EQ(side_names(t.at("sides")[0]), (std::set<std::string>{"ethyl_cbsqb3"}));
    EXPECT_EQ(side_names(t.at("sides")[1]), (std::set<std::string>{"c2h4", "h"}));
    EXPECT_EQ(t.at("template_indexes")[0], 1);  // the well is entry 1 of the template
    const double well = *p(batch[0]).cbs0, apart = *p(batch[2]).cbs0 + *p(batch[3]).cbs0;
    // -34.63 kcal/mol below C2H4 + H, as worked out by hand.
    const json* c = channel_labelled(r, "c2h4 + h");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->at("energy_0k_hartree").get<double>(), apart - well, 1e-9);
    EXPECT_NEAR((apart - well) * kHartreeKjmol / 4.184, 34.63, 0.01);
    // The TS's E+ZPE against composite energies lands far below its well: warned.
    EXPECT_NEAR(t.at("barrier_forward_hartree").get<double>(), ts - well, 1e-9);
    EXPECT_NEAR(t.at("barrier_reverse_hartree").get<double>(), ts - apart, 1e-9);
    EXPECT_TRUE(t.at("mixed_levels").get<bool>());
    EXPECT_TRUE(has_finding(r, "energy-kinds-mixed", "ts_h_c2h4")) << r.at("findings");
    EXPECT_TRUE(t.at("eckart").empty());
    EXPECT_EQ(t.at("eckart_missing"), "a barrier is not positive");
  }
  {
    // E+ZPE throughout, but at B3LYP/6-311G(d,p) for the TS and B3LYP/CBSB7 for the rest.
    x2qtest::TempCwd cwd;
    const json r = check_network(batch);
    const json& t = ts_named(r, "ts_h_c2h4");
    EXPECT_NEAR(t.at("barrier_reverse_hartree").get<double>(), ts - p(batch[2]).ezpe - p(batch[3]).ezpe, 1e-9);
    EXPECT_TRUE(has_finding(r, "energy-kinds-mixed", "B3LYP/6-311G(d,p)")) << r.at("findings");
  }
}

TEST(Network, AMissingSideIsAWarningAndChannelOverrides) {
  GAUSSIAN_OR_SKIP();
  const fs::path g = x2qtest::gaussian_dir();
  {
    x2qtest::TempCwd cwd;
    std::vector<Entry> batch = ts1_batch(g);
    batch.pop_back();  // no NH3
    const json r = check_network(batch);
    const json& t = ts_named(r, "ts1");
    EXPECT_EQ(t.at("sides")[1].at("match"), "not_found");
    EXPECT_TRUE(t.at("barrier_reverse_hartree").is_null());
    EXPECT_TRUE(has_finding(r, "channel-unmatched", "H3N")) << r.at("findings");
  }
  {
    // Stated the other way round, and one name that is no species of the batch.
    x2qtest::TempCwd cwd;
    const json r = check_network(ts1_batch(g), {"--channel", "ts1=nh3+ch3:nh2+ch4"});
    const json& t = ts_named(r, "ts1");
    EXPECT_EQ(t.at("sides")[0].at("match"), "stated");
    EXPECT_EQ(side_names(t.at("sides")[0]), (std::set<std::string>{"ch3", "nh3"}));
    const auto e = [&](const char* b) { return x2qtest::printed(g / (std::string(b) + ".log")).ezpe; };
    EXPECT_NEAR(t.at("barrier_forward_hartree").get<double>(), e("ts1") - e("ch3") - e("nh3"), 1e-9);
  }
  {
    x2qtest::TempCwd cwd;
    const json r = check_network(ts1_batch(g), {"--channel=ts1=ch4+nh2:ch3+nh4"});
    EXPECT_TRUE(has_finding(r, "channel-stated-unknown", "'nh4'")) << r.at("findings");
  }
}

}  // namespace
