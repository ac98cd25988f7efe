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

}  // namespace
