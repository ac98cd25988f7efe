// A batch run again on its kept copies: an edited .therm goes through vimbre
// and into the template as edited, and no log is read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"
#include "support/tools_folder.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "vimbre/readthermtable.hpp"
#endif

namespace fs = std::filesystem;
using x2qtest::lines_of;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

constexpr double kGasConstantCal = 1.98720425864;  // cal/mol/K (CODATA 2018 R / 4.184)

const std::string kCfg = x2qtest::crlf({" KCAL", " 1", " 298.15", " BAR", " 1", " 1", " 10    400     900     50000",
                                        " 1 h2o.log WELL", " 2 h2o2.log PROD"});

// The template line of a well or product: the words after its quoted name.
std::string template_line(const std::string& dat, const std::string& name) {
  for (const std::string& l : lines_of(dat))
    if (l.find("'" + name + "'") != std::string::npos) return l.substr(l.find('\'', l.find('\'') + 1) + 1);
  return {};
}

std::string closing_text(const std::string& out) { return out.substr(out.find("  DONE")); }

class FromCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x2qtest::make_suite_tools()) GTEST_SKIP() << "the suite's stand-ins are not built";
    for (const char* f : {"h2o.log", "h2o2.log"}) fs::copy_file(x2qtest::fixture_dir() / "driver" / f, f);
    write_file("sorvantelic.cfg", kCfg);
  }
  x2qtest::RunResult run(const std::vector<std::string>& args) {
    return x2qtest::run_with_tools(tmp_.path(), args, "n\n");
  }
  x2qtest::TempCwd tmp_;
};

}  // namespace

TEST_F(FromCopies, AnEditedThermGoesThroughVimbreIntoTheTemplate) {
  const auto first = run({});
  ASSERT_EQ(first.status, 0) << first.err;
  // The closing text names the rerun in a note, not in its own lines.
  EXPECT_NE(first.err.find("x2quindarol: note: to run kortal and vimbre again on the edited .vibs and .therm copies "
                           "and rewrite the template: x2quindarol --from-copies\n"),
            std::string::npos)
      << first.err;
  EXPECT_EQ(closing_text(first.out).find("--from-copies"), std::string::npos);
  const std::string energies = read_file("energies");

  // The modeller's edits: water's symmetry number 2 -> 4 and its energy 0 -> 1.5.
  std::string therm = read_file("h2o.therm");
  therm = x2qtest::replaced(therm, "  2   1   1 ", "  4   1   1 ");
  therm = x2qtest::replaced(therm, "h2o      0.000000", "h2o      1.500000");
  write_file("h2o.therm", therm);
  const std::string vibs = read_file("h2o2.vibs");
  // No log is read again: without them the rerun still runs.
  fs::remove("h2o.log");
  fs::remove("h2o2.log");
  const std::string before = read_file("h2o.therm.out");

  const auto again = run({"--from-copies"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(closing_text(again.out), closing_text(first.out));
  EXPECT_EQ(read_file("h2o.therm"), therm);
  EXPECT_EQ(read_file("vimbre.dat"), read_file("h2o2.therm"));
  EXPECT_EQ(read_file("kortal.dat"), vibs);
  EXPECT_EQ(read_file("energies"), energies);
  for (const char* copy : {"h2o.therm", "h2o2.therm"})
    EXPECT_NE(again.err.find(std::string("and '") + copy + "' as they stand"), std::string::npos) << again.err;

  // The template: the edited energy and symmetry number, the product as before.
  const std::string dat = read_file("quindarol.dat");
  std::istringstream well(template_line(dat, "h2o"));
  double e = 0, rotor = 0;
  int sigma = 0;
  well >> e >> rotor >> sigma;
  EXPECT_DOUBLE_EQ(e, 1.5);
  EXPECT_EQ(sigma, 4);
#ifdef X2Q_HAVE_VIMBRE_CORE
  // vimbre saw the edit: twice the symmetry number is R ln 2 less entropy.
  const auto was = vimbre::readthermtable(before), now = vimbre::readthermtable(read_file("h2o.therm.out"));
  ASSERT_EQ(was.size(), 1u);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NEAR(was[0].rows[0].s - now[0].rows[0].s, kGasConstantCal * std::log(2.0), 1e-6);
  EXPECT_DOUBLE_EQ(now[0].relative_energy, 1.5);
#endif
}

TEST_F(FromCopies, AMissingCopyStopsNamingIt) {
  const auto r = run({"--from-copies"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'h2o.vibs' is missing: run without --from-copies first"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("quindarol.dat"));
}
