// What the three stand-ins share as programs: --help, one exit-status
// convention (0 done, 1 bad input, 2 file failure) and a checked write of every
// output file and of standard output, so that a full disk is a message naming
// the file, not a short file that passes for a result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_dirs.hpp"

namespace {

namespace fs = std::filesystem;
using x2qtest::crlf;

std::string bin(const char* p) { return (x2qtest::bin_dir() / p).string(); }

// One valid input per program, as the converter writes it.
void write_inputs() {
  x2qtest::write_file("pelvoran.dat", crlf({" h2o", " ANGS", "  3", "  O    1    0.000000    0.000000    0.117300",
                                            "  H    2    0.000000    0.757200   -0.469200",
                                            "  H    3    0.000000   -0.757200   -0.469200", " 0 , 0", "", "",
                                            " Please check internal rotors", ""}));
  x2qtest::write_file("kortal.dat", crlf({" Title", " h2o", "   4  0   HAR   AMUA", " 10    400     500     50000",
                                          "  1   vib     1648.4600  0.0    1", "  2   vib     3832.1700  0.0    1",
                                          "  3   vib     3942.5300  0.0    1",
                                          "  4   qrot    0.6143      1.0    1      ! K-rotor", ""}));
  x2qtest::write_file("vimbre.dat",
                      crlf({" KCAL  ATM ", "           1", " 298.15", "           1", "none          h2o      0.000000",
                            " H2O", " Comment line...", " Comment line...", " Comment line...", "  2   1   1 ",
                            " 0.0            1", "   5 'HAR'     AMUA", "  1   vib     1648.4600  0.0    1",
                            "  2   vib     3832.1700  0.0    1", "  3   vib     3942.5300  0.0    1",
                            "  4   qrot    0.6143      1.0    1", "  5   qrot    1.2200      1.0    2", ""}));
}

struct Program {
  const char* name;
  std::vector<std::string> args;  // after the program
  const char* output;             // the file it writes
};
const Program programs[] = {
    {"pelvoran", {}, "pelvoran.out"},
    {"kortal", {}, "h2o.dens"},
    {"vimbre", {}, "vimbre.out"},
};

TEST(StandIns, RunOnTheConvertersFilesAndHelp) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    x2qtest::TempCwd cwd;
    write_inputs();
    auto args = p.args;
    args.insert(args.begin(), bin(p.name));
    auto r = x2qtest::run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(p.output));

    auto help = x2qtest::run_program({bin(p.name), "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + p.name, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 done, 1 bad input, 2 a file"), std::string::npos) << help.out;

    auto bogus = x2qtest::run_program({bin(p.name), "--bogus"});
    EXPECT_EQ(bogus.status, 1);
    EXPECT_EQ(bogus.err, std::string(p.name) + ": unknown option --bogus (try --help)\n");
  }
}

TEST(StandIns, MissingInputIsAFileFailureAndBadInputIsOne) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    x2qtest::TempCwd cwd;
    auto missing = x2qtest::run_program({bin(p.name)});
    EXPECT_EQ(missing.status, 2);
    const std::string input = std::string(p.name) + ".dat";
    EXPECT_EQ(missing.err.rfind(std::string(p.name) + ": " + input + ": cannot open the file", 0), 0u) << missing.err;

    x2qtest::write_file(input, "\r\n");
    auto bad = x2qtest::run_program({bin(p.name)});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.rfind(std::string(p.name) + ": " + input, 0), 0u) << bad.err;
    EXPECT_NE(bad.err.find("line"), std::string::npos) << bad.err;
  }
}

TEST(StandIns, AFullDiskIsAFileFailureNamingTheFile) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    x2qtest::TempCwd cwd;
    write_inputs();
    x2qtest::write_file(p.output, "the output of an earlier run\r\n");
    // No room for a single byte (the signal of a file size limit ignored, so
    // that a write fails as on a full disk).
    auto r = x2qtest::run_program({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\"", bin(p.name)});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(std::string(p.name) + ": " + p.output + ": cannot write the file", 0), 0u) << r.err;
    // The earlier output is untouched, and no temporary file stays.
    EXPECT_EQ(x2qtest::read_file(p.output), "the output of an earlier run\r\n");
    for (const auto& e : fs::directory_iterator("."))
      EXPECT_EQ(e.path().filename().string().find(".x2q-"), std::string::npos) << e.path();
  }
  // kortal's summary goes to standard output, which the converter sends to a file.
  x2qtest::TempCwd cwd;
  write_inputs();
  auto r = x2qtest::run_program({"/bin/sh", "-c", "exec \"$0\" > /dev/full", bin("kortal")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("kortal: standard output: cannot write", 0), 0u) << r.err;
}

// Outputs are put in place as the converter puts its files: a link planted at
// the output's name is replaced, and the file it points to is never written.
TEST(StandIns, APlantedLinkAtTheOutputIsReplacedNotFollowed) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    x2qtest::TempCwd cwd;
    write_inputs();
    x2qtest::write_file("victim", "the user's own file\r\n");
    fs::create_symlink("victim", p.output);
    auto args = p.args;
    args.insert(args.begin(), bin(p.name));
    auto r = x2qtest::run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::is_symlink(p.output));
    EXPECT_NE(x2qtest::read_file(p.output), "");
    EXPECT_EQ(x2qtest::read_file("victim"), "the user's own file\r\n");
  }
}

}  // namespace
