// The reader is chosen by what the file holds, never by its name.
#include "readers/read_output.hpp"

#include <gtest/gtest.h>

#include "diag/input_error.hpp"
#include "readers/fixture_log.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"

namespace {

const std::string kNotAnOutput =
    ": not a frequency-calculation output of a program x2quindarol reads (Gaussian, ORCA, Q-Chem, Psi4, NWChem, "
    "Molpro, TeraChem)";

TEST(ReadSpecies, ChoosesByContent) {
  x2qtest::TempCwd tmp;
  const std::string log = x2qtest::lf(x2qtest::frequency_log(1, "CH4", {{6, 0, 0, 0}}, {1.0}, 1, -40.5));
  // A Gaussian log under any ending, and an excerpt cut from one without its banner.
  x2qtest::write_file("methane.out", log);
  x2qtest::write_file("excerpt.txt", log.substr(log.find(" Charge")));
  for (const char* file : {"methane.out", "excerpt.txt"}) {
    SCOPED_TRACE(file);
    const x2q::Species sp = x2q::read_species(file);
    EXPECT_EQ(sp.program, "Gaussian");
    EXPECT_EQ(sp.file, file);
    EXPECT_DOUBLE_EQ(sp.ezpe, -40.5);
  }
  // What no program we read wrote, whatever its name.
  x2qtest::write_file("notes.log", "Frequencies of the lab's tuning forks\n  440.0  880.0\n");
  x2qtest::write_file("empty.log", "");
  for (const char* file : {"notes.log", "empty.log"}) {
    SCOPED_TRACE(file);
    // The Gaussian reader's message for the screen, and the file's kind for standard error.
    const x2q::Species sp = x2q::read_species(file);
    ASSERT_TRUE(sp.data_complaint);
    EXPECT_EQ(sp.data_complaint.lines,
              std::vector<std::string>{"Impossible to find CHARGE and MULTIPLICITY or         Stoichiometry"});
    try {
      std::rethrow_exception(sp.data_complaint.error);
    } catch (const x2q::Stop& stop) {
      EXPECT_EQ(": " + stop.detail, kNotAnOutput);
    }
  }
  EXPECT_THROW_MSG(x2q::read_species("absent.log"), x2q::IoFailure,
                   "cannot open 'absent.log' for reading: No such file or directory");
}

}  // namespace
