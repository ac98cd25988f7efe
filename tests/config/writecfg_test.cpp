/*
 * Feeds writecfg typed answers from a string and compares what it shows and the sorvantelic.cfg it
 * leaves with expected text. Each talk() call starts in a fresh folder, with an old file if one is
 * given, and reports an IoFailure as a flag instead of letting it out. Expected dialogues are
 * joined from the prompt constants in the order asked, so a repeated or missing question shows up
 * as a difference.
 */
#include "config/writecfg.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "support/runtext.hpp"
#include "support/testdirs.hpp"
#include "textio/failure.hpp"

namespace fs = std::filesystem;
using namespace x2q;
using x2qtest::crlf;
using x2qtest::read_file;

namespace {

struct Dialogue {
  std::string out;   // what the user saw
  std::string file;  // sorvantelic.cfg afterwards ("" when absent)
  bool io_failure = false;
};

// Runs the dialogue in a fresh folder; `existing` is the old file, if any.
Dialogue talk(const std::string& answers, const std::optional<std::string>& existing = {}) {
  x2qtest::TempCwd tmp;
  if (existing) x2qtest::write_file("sorvantelic.cfg", *existing);
  std::istringstream in(answers);
  std::ostringstream out;
  bool failed = false;
  try {
    TextFile cin_(in, "standard input");
    TextFile cout_(out, "standard output", "\n");
    writecfg(cin_, cout_);
    // A run that throws does not reach this flush, so the end-of-input test relies on the file and
    // the flag, not on the text.
    cout_.flush();
  } catch (const IoFailure&) {
    failed = true;
  }
  return {out.str(), fs::exists("sorvantelic.cfg") ? read_file("sorvantelic.cfg") : "", failed};
}

using x2qtest::pad;

const std::string kDefaultHeader = crlf(x2qtest::default_header());

const std::string kNotFound = " File sorvantelic.cfg not found \n It will be created now...\n";
const std::string kDefaultsQuestion =
    "\n Do you want to use default value ? (Y/n)\n (Kcal/mol, 1 BAR, 298 K, Egrain=10, Emax2=50000\n\n";
const std::string kName = " full name of Gaussian output file (type 0 to finish):\n";
const std::string kType = " Type of structure : (PROD, TS, WELL)\n";
const std::string kExists = "  sorvantelic.cfg file already exists.\n";
const std::string kOverwrite = "  Do you want to overwrite ? (Y,N)\n";

}  // namespace

TEST(WriteCfg, NewFileWithDefaultsAndThreeEntries) {
  // The empty line before ts1.log is skipped without a second prompt, the blanks round that name
  // are dropped, and 0.log is a name because only a lone 0 finishes. Three entries thus take four
  // name prompts and three type prompts.
  const Dialogue d = talk("y\nch4.log\nWELL\n\n  ts1.log  \nTS\n0.log\nPROD\n0\n");
  EXPECT_EQ(d.out, kNotFound + kDefaultsQuestion + kName + kType + kName + kType + kName + kType + kName);
  EXPECT_EQ(d.file, kDefaultHeader + crlf({
                                         "           1   ch4.log   WELL",
                                         "           2   ts1.log   TS",
                                         "           3   0.log   PROD",
                                     }));
}

TEST(WriteCfg, DefaultsAnswerCountsByItsFirstThreeCharacters) {
  // Yessir is cut to Yes and accepted. The 0 that follows ends the entries at once, leaving just
  // the header.
  for (const char* yes : {"Y", "yes", "Yessir", "YES"}) {
    SCOPED_TRACE(yes);
    EXPECT_EQ(talk(std::string(yes) + "\n0\n").file, kDefaultHeader);
  }
}

TEST(WriteCfg, EveryQuestionAnswered) {
  const std::string grain = "  5   300    800    40000   extra words";
  // KJOULES is stored as its first four characters, KJOU, and TOR is filled up to four. The two
  // lists and the grain line are kept as typed, leading blanks and extra words included, and
  // padded to 72 behind one blank. The lower-case type is not changed.
  const Dialogue d = talk("nO\nKJOULES\n3\n200 300 400\nTOR\n2\n  1 10\n" + grain +
                          "\nethylene_oxide.log\nwell\n0\n");
  EXPECT_EQ(d.out, kNotFound + kDefaultsQuestion +
                       "  Energy unit : (KCAL / KJOU / CM-1)\n"
                       "  Number of temperatures: \n"
                       "  List of            3  temperatures (use space to separate) :\n"
                       "  Pressure units : (TOR / ATM / BAR / MCC) \n"
                       "    (Note: BAR will be used instead of TOR in the\n"
                       "           vimbre.dat data file.)\n"
                       "  Number of pressures: \n"
                       "  List of            2  pressures (use space to separate) :\n"
                       "  Energy Grain, Imax1, Isize, Emax2 (separated by spaces):\n"
                       "  (Recommended:  10  400  900  50000)\n" +
                       kName + kType + kName);
  EXPECT_EQ(d.file, crlf({
                        " KJOU",
                        "           3",
                        " " + pad("200 300 400", 72),
                        " TOR ",
                        "           2",
                        " " + pad("  1 10", 72),
                        " " + pad(grain, 72),
                        "           1   ethylene_oxide.log   well",
                    }));
}

TEST(WriteCfg, LowerCaseTorGivesNoNote) {
  // The note depends on TOR in capitals; tor is still stored, with one blank to fill four
  // characters.
  const Dialogue d = talk("n\nKCAL\n1\n298\ntor\n1\n1\n10 400 900 50000\n0\n");
  EXPECT_EQ(d.out.find("Note"), std::string::npos);
  EXPECT_NE(d.file.find("\r\n tor \r\n"), std::string::npos);
}

TEST(WriteCfg, NameLongerThan72IsKeptWhole) {
  const std::string longname = std::string(80, 'x') + ".log";
  const Dialogue d = talk("y\n" + longname + "\nWELL\n0\n");
  EXPECT_EQ(d.file, kDefaultHeader + crlf({"           1   " + longname + "   WELL"}));
}

TEST(WriteCfg, NoWordKeepsExistingFileByteForByte) {
  // Mixed line ends and a last line without one would not survive being read and written again
  // line by line.
  const std::string old = "hand edited\nno CR here\r\n\r\n 1 x.log WELL";
  for (const char* no : {"n", "N", "No", "NO", "no"}) {
    SCOPED_TRACE(no);
    const Dialogue d = talk(std::string(no) + "\n", old);
    EXPECT_EQ(d.out, kExists + kOverwrite);
    EXPECT_EQ(d.file, old);
  }
}

TEST(WriteCfg, YesWordOverwritesFromTheFirstLine) {
  // These 2,002 bytes are far more than the new file has, so a rest of the old one would show.
  const std::string old = std::string(2000, 'z') + "\r\n";
  const Dialogue d = talk("yes\ny\nh.log\nPROD\n0\n", old);
  EXPECT_EQ(d.out, kExists + kOverwrite + kDefaultsQuestion + kName + kType + kName);
  EXPECT_EQ(d.file, kDefaultHeader + crlf({"           1   h.log   PROD"}));
}

TEST(WriteCfg, UnclearOverwriteAnswerAsksAgain) {
  const std::string old = "keep me\r\n";
  // "nope" is read as "nop": neither a yes-word nor a no-word.
  Dialogue d = talk("nope\n\nmaybe\nNo\n", old);
  // Four answers but three questions: nope and maybe each bring the question back, the empty line
  // is skipped in silence, and No ends it.
  EXPECT_EQ(d.out, kExists + kOverwrite + kOverwrite + kOverwrite);
  EXPECT_EQ(d.file, old);

  // yES is not taken as a yes-word, although yes is, so the question comes again. Y then accepts,
  // and the next y answers the defaults question.
  d = talk("yES\nY\ny\n0\n", old);
  EXPECT_EQ(d.out, kExists + kOverwrite + kOverwrite + kDefaultsQuestion + kName);
  EXPECT_EQ(d.file, kDefaultHeader);
}

TEST(WriteCfg, EndOfInputIsAnIoFailure) {
  struct Case {
    const char* answers;
    std::optional<std::string> existing;
    std::string file_after;
  };
  // The second row gives a name but no type, so no entry is written.
  const Case cases[] = {
      // The header goes out once all settings are known; entries as they come.
      {"y\n", {}, kDefaultHeader},
      {"y\nch4.log\n", {}, kDefaultHeader},
      {"n\nKCAL\n", {}, ""},
      {"n\nKCAL\nmany\n", {}, ""},  // a count that is no integer
      // An existing file keeps its content until the header is written.
      {"nope\n", std::string("old\r\n"), "old\r\n"},
      {"y\nn\nKCAL\n", std::string("old\r\n"), "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const Dialogue d = talk(c.answers, c.existing);
    EXPECT_TRUE(d.io_failure);
    EXPECT_EQ(d.file, c.file_after);
  }
}
