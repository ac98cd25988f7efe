// The table of programs read: each row's banners tell its outputs apart, each
// reader has its fuzz target, and the usage text names every program.
#include "readers/program_table.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "readers/detect_program.hpp"
#include "support/test_dirs.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ProgramTable, EveryRowIsWholeAndGaussianComesLast) {
  std::set<std::string_view> names;
  for (const x2q::ProgramReader& p : x2q::program_table()) {
    SCOPED_TRACE(std::string(p.name));
    EXPECT_TRUE(names.insert(p.name).second) << "named twice";
    EXPECT_FALSE(p.banners.empty());
    EXPECT_NE(p.read, nullptr);
    EXPECT_EQ(x2q::program_named(p.name), &p);
  }
  EXPECT_EQ(x2q::program_table().back().name, "Gaussian");
  EXPECT_EQ(x2q::program_named("Dalton"), nullptr);
}

TEST(ProgramTable, EachBannerAloneTellsItsProgram) {
  x2qtest::TempCwd cwd;
  for (const x2q::ProgramReader& p : x2q::program_table())
    for (std::string_view banner : p.banners) {
      x2qtest::write_file("out.log", "\n   " + std::string(banner) + "   \n");
      EXPECT_EQ(x2q::detect_program("out.log"), p.name) << banner;
    }
}

TEST(ProgramTable, EachReaderHasAFuzzTarget) {
  const fs::path fuzz = x2qtest::fixture_dir().parent_path().parent_path() / "fuzz";
  ASSERT_TRUE(fs::exists(fuzz / "CMakeLists.txt")) << fuzz;
  for (const x2q::ProgramReader& p : x2q::program_table()) {
    std::string stem;
    for (char c : p.name)
      if (std::isalnum(static_cast<unsigned char>(c)))
        stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(fs::exists(fuzz / ("fuzz_" + stem + ".cpp"))) << p.name;
  }
}

TEST(ProgramTable, UsageNamesEveryProgram) {
  const fs::path program = x2qtest::bin_dir() / "x2quindarol";
  if (!fs::exists(program)) GTEST_SKIP() << "x2quindarol not built";
  const auto r = x2qtest::run_program({program.string(), "--help"});
  ASSERT_EQ(r.status, 0);
  for (const x2q::ProgramReader& p : x2q::program_table())
    EXPECT_NE(r.out.find(std::string(p.name)), std::string::npos) << p.name;
}

}  // namespace
