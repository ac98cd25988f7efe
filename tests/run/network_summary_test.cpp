// The network at the end of a batch: a table on standard error after the
// closing text, the diagram on request, and not one byte of the batch's own
// files or standard output changed by either.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;

namespace {

// The bundled example (CH4 + H = CH3 + H2) run in a fresh folder with the
// stand-ins on PATH; every file it leaves, by name (the template's clock
// number masked).
struct ExampleRun {
  x2qtest::RunResult r;
  std::map<std::string, std::string> files;
};

ExampleRun run_example(const std::vector<std::string>& options) {
  x2qtest::TempCwd cwd;
  for (const auto& e : fs::directory_iterator(fs::path(X2Q_SOURCE_DIR) / "examples"))
    if (e.is_regular_file()) fs::copy_file(e.path(), e.path().filename());
  std::vector<std::string> argv = {(x2qtest::bin_dir() / "x2quindarol").string()};
  argv.insert(argv.end(), options.begin(), options.end());
  ExampleRun run;
  run.r = x2qtest::run_program(argv, "n\n", x2qtest::bin_dir().string());
  for (const auto& e : fs::directory_iterator("."))
    if (e.is_regular_file()) run.files[e.path().filename().string()] = x2qtest::read_file(e.path());
  std::string& dat = run.files["quindarol.dat"];
  const auto l2 = dat.find('\n') + 1;
  dat.replace(l2, dat.find('\n', l2) - l2, "(line 2)");
  return run;
}

TEST(NetworkSummary, EndsTheBatchOnStandardErrorAndChangesNoFile) {
  for (const char* p : {"pelvoran", "kortal", "vimbre"})
    if (!fs::exists(x2qtest::bin_dir() / p)) GTEST_SKIP() << p << " stand-in not built";
  const ExampleRun plain = run_example({});
  ASSERT_EQ(plain.r.status, 0) << plain.r.err;
  const std::string summary = plain.r.err.substr(x2qtest::before_network(plain.r.err).size());
  ASSERT_FALSE(summary.empty()) << plain.r.err;
  EXPECT_NE(summary.find("ch4 + h <-> ch3 + h2"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("x2quindarol: note:"), std::string::npos) << summary;  // one level, every side found

  const ExampleRun asked = run_example({"--diagram=net.svg", "--channel", "ts_ch4_h=ch4+h:ch3+h2"});
  ASSERT_EQ(asked.r.status, 0) << asked.r.err;
  EXPECT_EQ(asked.r.out, plain.r.out);
  ASSERT_EQ(asked.files.count("net.svg"), 1u);
  EXPECT_NE(asked.files.at("net.svg").find("data-label=\"ts_ch4_h\""), std::string::npos);
  std::map<std::string, std::string> rest = asked.files;
  rest.erase("net.svg");
  EXPECT_EQ(rest, plain.files);
}

// The TS log has no composite line: with --energy=composite its E+ZPE lands
// far below the well, and the run says so in a note after the table.
TEST(NetworkSummary, MixedEnergyKindsAreANoteInARun) {
  GAUSSIAN_OR_SKIP();
  for (const char* p : {"pelvoran", "kortal", "vimbre"})
    if (!fs::exists(x2qtest::bin_dir() / p)) GTEST_SKIP() << p << " stand-in not built";
  const fs::path g = x2qtest::gaussian_dir(), well = g.parent_path() / "realworld" / "ethyl_cbsqb3.log";
  if (!fs::exists(well)) GTEST_SKIP() << "no " << well;
  x2qtest::TempCwd cwd;
  fs::create_symlink(well, "ethyl.log");
  for (const char* f : {"ts_h_c2h4.log", "c2h4.log", "h.log"}) fs::create_symlink(g / f, f);
  x2qtest::write_file("sorvantelic.cfg",
                      " KCAL\n 1\n 298.15\n ATM\n 1\n 1\n 10    400     900     50000\n"
                      " 1 ethyl.log WELL\n 2 ts_h_c2h4.log TS\n 3 c2h4.log PROD\n 4 h.log PROD\n");
  const auto r = x2qtest::run_program({(x2qtest::bin_dir() / "x2quindarol").string(), "--energy=composite"}, "n\n",
                                      x2qtest::bin_dir().string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string summary = r.err.substr(x2qtest::before_network(r.err).size());
  EXPECT_NE(summary.find("ethyl <-> c2h4 + h  (mixed levels)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("x2quindarol: note: the barriers of ts_h_c2h4 compare energies of different kinds"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("-58.0773"), std::string::npos) << summary;  // the TS below its well, as said
}

}  // namespace
