#include "config/writecfg.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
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
  std::string err;                 // notes on standard error
  std::vector<std::string> other;  // any other file left in the folder
};

// Runs the dialogue in a fresh folder; `existing` is the old file, if any.
Dialogue talk(const std::string& answers, const std::optional<std::string>& existing = {}) {
  x2qtest::TempCwd tmp;
  if (existing) x2qtest::write_file("sorvantelic.cfg", *existing);
  std::istringstream in(answers);
  std::ostringstream out;
  bool failed = false;
  testing::internal::CaptureStderr();
  try {
    TextFile cin_(in, "standard input");
    TextFile cout_(out, "standard output", "\n");
    writecfg(cin_, cout_);
    cout_.flush();
  } catch (const IoFailure&) {
    failed = true;
  }
  const std::string err = testing::internal::GetCapturedStderr();
  std::vector<std::string> other;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename() != "sorvantelic.cfg") other.push_back(e.path().filename().string());
  return {out.str(), fs::exists("sorvantelic.cfg") ? read_file("sorvantelic.cfg") : "", failed, err, other};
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
  const Dialogue d = talk("nO\nKJOULES\n3\n200 300 400\nTOR\n2\n  1 10\n" + grain + "\nethylene_oxide.log\nwell\n0\n");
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

// Units in any letter case are written in upper case (and tor is TOR, note included).
TEST(WriteCfg, UnitsInAnyCaseAreWrittenInUpperCase) {
  struct Case {
    const char* eunit;
    const char* punit;
    const char* eline;
    const char* pline;
  };
  for (const Case& c : {Case{"kjou", "tor", " KJOU", " TOR "}, Case{"Kcal", "bar", " KCAL", " BAR "},
                        Case{"cm-1", "Mcc", " CM-1", " MCC "}, Case{"CM-1", "atm", " CM-1", " ATM "}}) {
    SCOPED_TRACE(c.eunit);
    const Dialogue d = talk(std::string("n\n") + c.eunit + "\n1\n298\n" + c.punit + "\n1\n1\n10 400 900 50000\n0\n");
    ASSERT_FALSE(d.io_failure);
    const std::string head = crlf({c.eline, "           1", " " + pad("298", 72), c.pline});
    EXPECT_EQ(d.file.substr(0, head.size()), head);
    EXPECT_EQ(d.out.find("Note") != std::string::npos, std::string(c.pline) == " TOR ");
  }
}

// Every question with wrong answers in between: each is asked again until the
// answer can be taken, and the file holds only the answers taken.
TEST(WriteCfg, WrongAnswersAreAskedAgain) {
  const Dialogue d = talk(
      "maybe\n"          // defaults question: not a yes-word, so the questions follow
      "kcal/mol\n"       // read as kcal: accepted
      "3.5\nthree\n2\n"  // two wrong counts
      "300 600\n"
      "pascal\nPSI\natm\n"  // two wrong pressure units
      "x\n-\n1\n"
      "1\n"
      "10 400 900 50000\n"
      "ch4.log\nWELL\n0\n");
  ASSERT_FALSE(d.io_failure);
  EXPECT_EQ(d.file, crlf({" KCAL", "           2", " " + pad("300 600", 72), " ATM ", "           1",
                          " " + pad("1", 72), " " + pad("10 400 900 50000", 72), "           1   ch4.log   WELL"}));
  auto count = [&](const std::string& prompt) {
    std::size_t n = 0;
    for (std::size_t at = d.out.find(prompt); at != std::string::npos; at = d.out.find(prompt, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(" Energy unit : (KCAL / KJOU / CM-1)\n"), 1u);
  EXPECT_EQ(count(" Number of temperatures: \n"), 3u);
  EXPECT_EQ(count(" Pressure units : (TOR / ATM / BAR / MCC) \n"), 3u);
  EXPECT_EQ(count(" Number of pressures: \n"), 3u);
  EXPECT_EQ(count("         2  temperatures"), 1u);

  const Dialogue e = talk("n\nkcalories\nJ\nKJOU\n1\n298\nBAR\n1\n1\n10 400 900 50000\n0\n");
  EXPECT_EQ(e.file.substr(0, 7), " KCAL\r\n");  // kcalories is read as its first four letters
  const Dialogue f = talk("n\nerg\nJ\nkjou\n1\n298\nBAR\n1\n1\n10 400 900 50000\n0\n");
  EXPECT_EQ(f.file.substr(0, 7), " KJOU\r\n");
  std::size_t asked = 0;
  for (std::size_t at = f.out.find("Energy unit"); at != std::string::npos; at = f.out.find("Energy unit", at + 1))
    ++asked;
  EXPECT_EQ(asked, 3u);  // erg, J, then kjou
}

// A name that a free-form read would cut or change is written in apostrophes.
TEST(WriteCfg, NamesThatNeedQuotesAreQuoted) {
  struct Case {
    const char* typed;  // as typed at the prompt
    const char* written;
  };
  const Case cases[] = {
      {"'c2h6/freq.out'", "'c2h6/freq.out'"},
      {"'ch4 a.log'", "'ch4 a.log'"},
      {"'a,b.log'", "'a,b.log'"},
      {"'a;b.log'", "'a;b.log'"},
      {"\"it's.log\"", "'it''s.log'"},
      {"'say\"x\".log'", "'say\"x\".log'"},
      {"plain-name_1.log", "plain-name_1.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Dialogue d = talk(std::string("y\n") + c.typed + "\nWELL\n0\n");
    EXPECT_EQ(d.file, kDefaultHeader + crlf({std::string("           1   ") + c.written + "   WELL"}));
  }
}

// An empty answer (a comma) keeps the value the variable had, as free-form reads do.
TEST(WriteCfg, EmptyAnswerKeepsThePreviousName) {
  const Dialogue d = talk("y\nch4.log\nWELL\n,\nPROD\n0\n");
  EXPECT_EQ(d.file, kDefaultHeader + crlf({"           1   ch4.log   WELL", "           2   ch4.log   PROD"}));
  // With nothing before it the value stays empty, and is written so that it reads back empty.
  const Dialogue e = talk("y\n,\n,\n0\n");
  EXPECT_EQ(e.file, kDefaultHeader + crlf({"           1   ''   ''"}));
}

TEST(WriteCfg, NotesOnMissingFilesAndUnknownTypes) {
  const Dialogue d = talk("y\nnowhere.log\nWELL\n0\n");
  EXPECT_NE(d.err.find("x2quindarol: note: 'nowhere.log' is not in this folder"), std::string::npos) << d.err;
  const Dialogue t = talk("y\nch4.log\nwell\n0\n");
  EXPECT_NE(t.err.find("structure type 'well'"), std::string::npos) << t.err;
  EXPECT_NE(t.file.find("ch4.log   well"), std::string::npos);  // still written as typed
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
  // Nothing is moved into place before the answer 0: no new file, an old one
  // byte for byte as it was, and no temporary file left behind.
  const Case cases[] = {
      {"y\n", {}, ""},
      {"y\nch4.log\n", {}, ""},
      {"y\nch4.log\nWELL\nh.log\n", {}, ""},
      {"n\nKCAL\n", {}, ""},
      {"n\nKCAL\nmany\n", {}, ""},  // a count that is no integer is asked again
      {"nope\n", std::string("old\r\n"), "old\r\n"},
      {"y\nn\nKCAL\n", std::string("old\r\n"), "old\r\n"},
      {"y\ny\nch4.log\nWELL\n", std::string("old\r\n"), "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const Dialogue d = talk(c.answers, c.existing);
    EXPECT_TRUE(d.io_failure);
    EXPECT_EQ(d.file, c.file_after);
    EXPECT_TRUE(d.other.empty()) << d.other.front();
  }
}

// The questions walked with short lists, an empty grain line and a longer
// list, then the review of the entries: entry 2 typed again, then the start.
TEST(WriteCfg, ListsAskedAgainAndEntriesReviewed) {
  const std::string temps = "  List of            2  temperatures (use space to separate) :\n";
  const std::string press = "  List of            3  pressures (use space to separate) :\n";
  const std::string grain =
      "  Energy Grain, Imax1, Isize, Emax2 (separated by spaces):\n  (Recommended:  10  400  900  50000)\n";
  const Dialogue d = talk(
      "n\nKCAL\n2\n298\n298 500\nBAR\n3\n1 2 3 4\n\n10 400 900 50000\n"
      "ch4.log\nWELL\nts.log\nWELL\n0\n7\n 2\nts1.log\nTS\n yes\nnot read\n");
  EXPECT_EQ(d.out, kNotFound + kDefaultsQuestion +
                       "  Energy unit : (KCAL / KJOU / CM-1)\n  Number of temperatures: \n" + temps + temps +
                       "  Pressure units : (TOR / ATM / BAR / MCC) \n  Number of pressures: \n" + press + grain +
                       grain + kName + kType + kName + kType + kName);
  EXPECT_EQ(d.err,
            "x2quindarol: note: 2 temperatures expected, 1 given: type the list again\n"
            "x2quindarol: note: 4 pressures typed for 3: the first 3 are used\n"
            "x2quindarol: note: the grain line is empty: type Egrain, Imax1, Isize and Emax2\n"
            "x2quindarol: note: 'ch4.log' is not in this folder; the entry is written as typed\n"
            "x2quindarol: note: 'ts.log' is not in this folder; the entry is written as typed\n"
            " The entries:\n   1  ch4.log   WELL\n   2  ts.log   WELL\n"
            " Start the batch (Enter), or type the number of an entry to type it again:\n"
            "x2quindarol: note: '7' is no entry number (1 to 2)\n"
            " The entries:\n   1  ch4.log   WELL\n   2  ts.log   WELL\n"
            " Start the batch (Enter), or type the number of an entry to type it again:\n"
            " full name of Gaussian output file (entry 2):\n Type of structure : (PROD, TS, WELL)\n"
            "x2quindarol: note: 'ts1.log' is not in this folder; the entry is written as typed\n"
            " The entries:\n   1  ch4.log   WELL\n   2  ts1.log   TS\n"
            " Start the batch (Enter), or type the number of an entry to type it again:\n");
  EXPECT_EQ(d.file,
            crlf({" KCAL", "           2", " " + pad("298 500", 72), " BAR ", "           3", " " + pad("1 2 3 4", 72),
                  " " + pad("10 400 900 50000", 72), "           1   ch4.log   WELL", "           2   ts1.log   TS"}));
}
