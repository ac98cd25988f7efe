// Which program wrote an output, from its banner: real outputs, banners cut
// from them, and files that are none of these.
#include "readers/detect_program.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_dirs.hpp"

namespace {

using x2qtest::write_file;

TEST(DetectProgram, RealOutputs) {
  QM_OR_SKIP();
  const std::pair<const char*, const char*> cases[] = {
      {"dvb_ir_orca5.out", "ORCA"},        {"dvb_ir_qchem54.out", "Q-Chem"},
      {"water_ir_qchem54.out", "Q-Chem"},  {"dvb_ir_rks_psi4_17.out", "Psi4"},
      {"dvb_ir_nwchem70.out", "NWChem"},   {"SOURCES.md", ""},
      {"dvb_ir_molpro2012.out", "Molpro"}, {"ch2o_freq_molpro2015.out", "Molpro"},
      {"ch4_sp_molpro.out", "Molpro"},     {"ethylamine_freq_terachem19.out", "TeraChem"},
  };
  for (const auto& [file, program] : cases)
    EXPECT_EQ(x2q::detect_program((x2qtest::qm_dir() / file).string()), program) << file;
}

TEST(DetectProgram, RealGaussianLogs) {
  GAUSSIAN_OR_SKIP();
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(x2qtest::gaussian_dir())) {
    if (entry.path().extension() != ".log") continue;
    EXPECT_EQ(x2q::detect_program(entry.path().string()), "Gaussian") << entry.path();
    ++n;
  }
  EXPECT_GE(n, 10);
}

struct Cut {
  const char* name;
  std::string text;
  const char* program;
};

class DetectProgramCut : public ::testing::TestWithParam<Cut> {};

TEST_P(DetectProgramCut, FromTheBannerAlone) {
  x2qtest::TempCwd cwd;
  // The name says Gaussian to anyone who looks at it: the content decides.
  write_file("species.log", GetParam().text);
  EXPECT_EQ(x2q::detect_program("species.log"), GetParam().program);
}

const std::string kOrca =
    "\n                                 *****************\n"
    "                                 * O   R   C   A *\n"
    "                                 *****************\n";
const std::string kQchem = "                  Welcome to Q-Chem\n     A Quantum Leap Into The Future Of Chemistry\n";

INSTANTIATE_TEST_SUITE_P(
    Banners, DetectProgramCut,
    ::testing::Values(Cut{"Gaussian", " Entering Gaussian System, Link 0=g16\n Initial command:\n", "Gaussian"},
                      Cut{"GaussianCopyrightOnly",
                          "  \n Copyright (c) 1988-2016, Gaussian, Inc.  All Rights Reserved.\n", "Gaussian"},
                      Cut{"Orca", kOrca, "ORCA"},
                      Cut{"OrcaCrLf", "\r\n                                 * O   R   C   A *\r\n", "ORCA"},
                      Cut{"Qchem", kQchem, "Q-Chem"},
                      Cut{"QchemCopyrightOnly", " Q-Chem 4.2.0, Q-Chem, Inc., Pleasanton, CA (2014)\n", "Q-Chem"},
                      Cut{"Psi4",
                          "\n    -----------------------------------------------------------------------\n"
                          "          Psi4: An Open-Source Ab Initio Electronic Structure Package\n"
                          "                               Psi4 1.7 release\n",
                          "Psi4"},
                      Cut{"NwChem",
                          " argument  1 = dvb_ir.in\n\n\n\n\n"
                          "             Northwest Computational Chemistry Package (NWChem) 7.0.2\n",
                          "NWChem"},
                      // A job script's lines before the banner.
                      Cut{"AfterScriptLines", std::string(40, '\n') + "SLURM_JOB_ID=123\nhost node7\n" + kOrca, "ORCA"},
                      // The first banner counts: a later mention of another program does not.
                      Cut{"FirstBannerWins", kQchem + " ... Gaussian, Inc. basis sets ...\n", "Q-Chem"},
                      // Not outputs of these programs.
                      Cut{"Empty", "", ""},
                      Cut{"PlainText", "ORCA and Q-Chem outputs are read\nby their banners.\n", ""},
                      Cut{"Binary",
                          std::string("\x7f"
                                      "ELF\x02\x01\x01\0\0\0\0",
                                      11) +
                              std::string(3000, '\0'),
                          ""},
                      // Banners past the bound are not looked for.
                      Cut{"BannerPastTheLines", std::string(x2q::kDetectLines, '\n') + kOrca, ""},
                      Cut{"BannerPastTheBytes", std::string(x2q::kDetectBytes, 'x') + "\n" + kOrca, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectProgram, MissingFileIsNone) { EXPECT_EQ(x2q::detect_program("/nonexistent/x.out"), ""); }

}  // namespace
