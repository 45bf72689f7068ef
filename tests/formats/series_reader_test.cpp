// Reading a series folder and the single results files as a series.
#include "series_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "series_files.h"
#include "temp_folder.h"
#include "text_file.h"

namespace {

// Exercises the reading of a results series from a folder: numbered members of each variant, the
// thread and iteration lists, and per-round lists. The fixture gives each test a fresh folder with
// a thread list, the tests add members, and a read fills the shared series and returns errors and
// notes. Errors mean the input cannot stand as a series; notes name what was missing, short or
// left out while the read went on. Messages are compared whole, path and wording included, so a
// changed message needs a changed expectation. Tests that clear the folder between cases must
// write the thread list again themselves.
class SeriesReader : public ::testing::Test {
 protected:
  // The list names 2 twice in a row and the run takes it once, so "1 2 2 4" gives three parallel
  // runs. A results line here therefore holds five numbers: iterations, the sequential rate and
  // three parallel rates.
  void SetUp() override {
    dir = temp_folder_make("tv2-series");
    ASSERT_FALSE(dir.empty());
    write("gencount.txt", "1 2 2 4\n");  // three parallel runs per pass
  }
  void TearDown() override { temp_folder_remove(dir); }

  // ASSERT_TRUE in a helper returns from the helper alone: a failed write marks the test as
  // failed, but its body carries on.
  void write(const std::string& name, const std::string& text) { ASSERT_TRUE(file_write(dir + "/" + name, text)); }

  // Members 1..k of the variant, each one pass of 1000 iterations with rates from base.
  void members(const std::string& variant, int k, int base) {
    // Neighbouring rates differ by one, so a value tells its place: with base 200, run 3 writes
    // "1000 203 204 205 206", where 203 is the sequential rate and the rest are the parallel ones.
    // The blank line after it ends the pass.
    for (int run = 1; run <= k; ++run) {
      int r = base + run;
      write("rv2" + variant + "." + std::to_string(run) + ".txt",
            "1000 " + std::to_string(r) + " " + std::to_string(r + 1) + " " + std::to_string(r + 2) + " " +
                std::to_string(r + 3) + "\n\n");
    }
  }

  // Both variants with k members each.
  void both(int k) {
    members("tm1", k, 100);
    members("tm2", k, 200);
  }

  // Fills the fixture's series, so a test looks at the returned errors and notes first and at the
  // series after them.
  SeriesRead read() { return series_read(dir, {"tm1", "tm2"}, &series); }

  std::string dir;
  Series series;
};

TEST_F(SeriesReader, EveryMemberInRunOrder) {
  both(3);
  write("geninput.txt", "1000\n");
  SeriesRead result = read();
  // The streamed errors[0] is evaluated only when the assertion fails, which is when the list has
  // a first element; on success the empty vector is not indexed.
  ASSERT_TRUE(result.errors.empty()) << result.errors[0];
  EXPECT_TRUE(result.notes.empty());
  EXPECT_EQ(series.runs, 3);
  EXPECT_EQ(series.iterations, std::vector<int32_t>{1000});
  // The list is kept as written, while threads holds the counts as run, with neighbouring repeats
  // merged: 1 2 2 4 becomes 1 2 4. Rates and places follow the merged list.
  EXPECT_EQ(series.thread_list, (std::vector<int32_t>{1, 2, 2, 4}));
  EXPECT_EQ(series.threads, (std::vector<int32_t>{1, 2, 4}));
  ASSERT_EQ(series.variants.size(), 2u);
  EXPECT_EQ(series.variants[1].name, "tm2");
  ASSERT_EQ(series.variants[1].runs.size(), 3u);
  const SeriesMember& third = series.variants[1].runs[2];
  EXPECT_EQ(third.path, dir + "/rv2tm2.3.txt");
  EXPECT_EQ(series.slots_left, (std::vector<bool>{false, false, false}));
  ASSERT_EQ(third.lines.size(), 1u);
  EXPECT_EQ(third.lines[0].seq_rate, 203);
  EXPECT_EQ(third.lines[0].rates, (std::vector<int64_t>{204, 205, 206}));
}

// A missing member is a run that failed: named, and in its place a member without passes.
TEST_F(SeriesReader, MissingMemberIsNamedAndCountsAsFailed) {
  // Run 3 of tm1 alone raises the series to three runs. Removing run 2 of tm1 afterwards leaves a
  // gap inside one variant, while tm2 lacks its last run, so both positions of a missing member
  // are covered.
  both(2);
  members("tm1", 3, 100);  // run 3 of tm2 is missing: K comes from tm1
  std::remove((dir + "/rv2tm1.2.txt").c_str());
  SeriesRead result = read();
  EXPECT_TRUE(result.errors.empty()) << result.errors[0];
  EXPECT_EQ(
      result.notes,
      (std::vector<std::string>{
          dir + "/rv2tm1.2.txt is missing; the series has 3 runs of each driver, and run 2 of tm1 counts as failed",
          dir + "/rv2tm2.3.txt is missing; the series has 3 runs of each driver, and run 3 of tm2 counts as "
                "failed"}));
  EXPECT_EQ(series.runs, 3);
  for (const SeriesVariant& variant : series.variants) {
    SCOPED_TRACE(variant.name);
    ASSERT_EQ(variant.runs.size(), 3u);
    // An index from 0: run 2 of tm1 is at 1 and run 3 of tm2 at 2. The placeholder keeps its path
    // and position, so that index i stays run i + 1 in both variants.
    const size_t failed = variant.name == "tm1" ? 1 : 2;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(variant.runs[i].path, dir + "/rv2" + variant.name + "." + std::to_string(i + 1) + ".txt");
      EXPECT_EQ(variant.runs[i].missing, i == failed);
      EXPECT_EQ(variant.runs[i].lines.size(), i == failed ? 0u : 1u);
    }
  }
}

TEST_F(SeriesReader, MalformedMemberIsNamedByFileAndLine) {
  both(2);
  write("rv2tm2.2.txt", "1000 1 2 3 4\n\n2000 1 2 x 4\n\n");
  EXPECT_EQ(read().errors, std::vector<std::string>{dir + "/rv2tm2.2.txt:3: 'x' is not a rate"});
}

TEST_F(SeriesReader, VariantWithoutMembersIsLeftOutWithANote) {
  members("tm2", 2, 200);
  // Not members: other names in the folder do not count towards K.
  write("rv2tm2.earlier.txt", "junk\n");
  // A leading zero disqualifies the name, so 05 does not stretch the series to five runs. The
  // unnumbered name below belongs to single results files, not to a series. Had the reader parsed
  // one of these files, its junk text would have given an error.
  write("rv2tm2.05.txt", "junk\n");
  write("rv2tm1.txt", "junk\n");
  SeriesRead result = read();
  ASSERT_TRUE(result.errors.empty()) << result.errors[0];
  EXPECT_EQ(series.runs, 2);
  EXPECT_EQ(result.notes, std::vector<std::string>{dir + " holds no run of tv2tm1; the report goes on without tm1"});
  // The variant without runs keeps its entry, so the variants stay in the order they were asked
  // for and tm2 is still at index 1.
  EXPECT_TRUE(series.variants[0].runs.empty());
  EXPECT_EQ(series.variants[1].runs.size(), 2u);
}

TEST_F(SeriesReader, EmptyFolderIsNotASeries) {
  // The thread list from SetUp is in the folder, but a list without members is no series, and this
  // is an error rather than a note per variant.
  EXPECT_EQ(read().errors, std::vector<std::string>{dir + " holds no results files of a series (rv2tm2.1.txt, ...)"});
}

TEST_F(SeriesReader, SingleFilesAreASeriesOfOne) {
  // Single files carry no run number, and each one found becomes the only run of its variant. The
  // absent rv2tm2.txt costs a note, not an error.
  write("rv2tm1.txt", "1000 1 2 3 4\n\n");
  SeriesRead result = single_files_read(dir, {"tm1", "tm2"}, &series);
  ASSERT_TRUE(result.errors.empty());
  EXPECT_EQ(series.runs, 1);
  EXPECT_EQ(result.notes, std::vector<std::string>{dir + "/rv2tm2.txt is missing; the report goes on without tm2"});
  ASSERT_EQ(series.variants[0].runs.size(), 1u);
  EXPECT_EQ(series.variants[0].runs[0].lines[0].rates, (std::vector<int64_t>{2, 3, 4}));
}

// A number far past the others is no round of the series: one note, in bounded memory,
// whatever the number; a gap of a failed round or two is not.
TEST_F(SeriesReader, AStrayMemberNumberCostsOneNote) {
  struct Case {
    std::vector<std::string> strays;  // of tm2
    int runs;
    std::string note;  // "" for none
  };
  // The three full rounds of both variants are the base. Number 9 would leave rounds 4 to 8 empty
  // and is dropped, while 6 leaves only 4 and 5 empty and is kept. Several strays share one note
  // that names the first and the last.
  const Case cases[] = {
      {{"9"}, 3, "/rv2tm2.9.txt is past the 3 rounds of the series, and left out"},
      {{"100000", "2147483647"},
       3,
       "/rv2tm2.100000.txt and 1 more up to rv2tm2.2147483647.txt are past the 3 rounds of the series, and left out"},
      // Rounds 4 and 5 lost every run: round 6 still belongs to the series.
      {{"6"}, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strays.back());
    // Strays of the previous case would change the count of rounds, so each case starts from an
    // empty folder. That also removes what SetUp wrote, hence the thread list again below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    write("gencount.txt", "1 2 2 4\n");
    both(3);
    for (const std::string& stray : c.strays) write("rv2tm2." + stray + ".txt", "1000 1 2 3 4\n\n");
    SeriesRead result = read();
    EXPECT_TRUE(result.errors.empty()) << result.errors[0];
    EXPECT_EQ(series.runs, c.runs);
    // With the stray 2147483647 there must still be three entries: no placeholders are made up to
    // its number.
    for (const SeriesVariant& variant : series.variants) EXPECT_EQ(variant.runs.size(), static_cast<size_t>(c.runs));
    if (c.note.empty()) {
      // For six rounds tm1 lacks 4 to 6 and tm2 lacks 4 and 5: five missing members in two notes,
      // not one note for each member.
      EXPECT_EQ(result.notes.size(), 2u) << "rounds 4 and 5 missing for each driver";
    } else {
      EXPECT_EQ(result.notes, std::vector<std::string>{dir + c.note});
    }
  }
}

// A member short of the list is a run cut or failed part of the way: a note, and it keeps
// what it holds. One that holds more than the list comes from other lists: an error.
TEST_F(SeriesReader, AMemberShortOfTheListIsNamedWithWhatItLacks) {
  // Three passes: the repeated 2000 runs once, as the driver runs it.
  write("geninput.txt", "1000 2000 2000 3000\n");
  // Each string is one whole pass with its blank line, so joining them builds a member stopped at
  // a pass boundary. An empty file is a member with no passes, not a missing one, and its note
  // names 1000, the first pass it lacks.
  const std::string pass[] = {"1000 1 2 3 4\n\n", "2000 1 2 3 4\n\n", "3000 1 2 3 4\n\n"};
  write("rv2tm1.1.txt", pass[0] + pass[1] + pass[2]);
  write("rv2tm1.2.txt", pass[0]);
  write("rv2tm2.1.txt", "");
  write("rv2tm2.2.txt", pass[0] + pass[1] + pass[2]);
  SeriesRead result = read();
  EXPECT_TRUE(result.errors.empty()) << result.errors[0];
  EXPECT_EQ(result.notes, (std::vector<std::string>{dir + "/rv2tm1.2.txt holds 1 of the 3 passes of " + dir +
                                                        "/geninput.txt: its run stopped before the pass of 2000 "
                                                        "iterations; the passes it lacks count as failed",
                                                    dir + "/rv2tm2.1.txt holds 0 of the 3 passes of " + dir +
                                                        "/geninput.txt: its run stopped before the pass of 1000 "
                                                        "iterations; the passes it lacks count as failed"}));
  EXPECT_EQ(series.variants[0].runs[1].lines.size(), 1u);

  // A fourth pass is one more than the list allows. The short members are still in the folder, but
  // their lacking passes are notes and do not show up among the errors.
  write("rv2tm2.2.txt", pass[0] + pass[1] + pass[2] + pass[2]);
  EXPECT_EQ(read().errors, (std::vector<std::string>{dir + "/rv2tm2.2.txt holds 4 passes, but " + dir +
                                                     "/geninput.txt has 3: they come from different lists"}));
}

TEST_F(SeriesReader, WithoutAnIterationListMembersAreHeldToTheLongest) {
  // SetUp writes no iteration list, so the member with most passes sets the measure: two here, of
  // which run 2 holds one. The note names that longest member in place of the list.
  write("rv2tm1.1.txt", "1000 1 2 3 4\n\n2000 1 2 3 4\n\n");
  write("rv2tm1.2.txt", "1000 1 2 3 4\n\n");
  SeriesRead result = read();
  EXPECT_TRUE(result.errors.empty()) << result.errors[0];
  EXPECT_EQ(result.notes,
            (std::vector<std::string>{dir + " holds no run of tv2tm2; the report goes on without tm2",
                                      dir + "/rv2tm1.2.txt holds 1 of the 2 passes of the longest member, " + dir +
                                          "/rv2tm1.1.txt: its run stopped early; the passes it lacks count as "
                                          "failed"}));
}

TEST_F(SeriesReader, WhatCannotBeReadIsNamedNotTakenForMissing) {
  struct Case {
    const char* what;
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get the path as their argument.
    // The returned text is the exact error expected from the reader.
    std::string (*make)(const std::string& path);  // makes it; returns the fault it must give
  };
  const Case cases[] = {
      {"a thread list that is a folder", "gencount.txt",
       [](const std::string& p) {
         std::filesystem::create_directory(p);
         // Opening a folder for reading succeeds and the read then fails, hence "cannot read". A
         // link to itself already fails on opening, hence "cannot open".
         return "cannot read " + p + ": Is a directory";
       }},
      {"an iteration list that is a link to itself", "geninput.txt",
       [](const std::string& p) {
         (void)!symlink(p.c_str(), p.c_str());
         return "cannot open " + p + ": Too many levels of symbolic links";
       }},
      {"a member that is a link to itself", "rv2tm1.2.txt",
       [](const std::string& p) {
         (void)!symlink(p.c_str(), p.c_str());
         return "cannot open " + p + ": Too many levels of symbolic links";
       }},
      {"a member that is a folder", "rv2tm2.1.txt",
       [](const std::string& p) {
         std::filesystem::create_directory(p);
         return "cannot read " + p + ": Is a directory";
       }},
      {"a thread list that is a device", "gencount.txt",
       [](const std::string& p) {
         (void)!symlink("/dev/zero", p.c_str());
         return "cannot read " + p + ": it is a device, not a regular file";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    write("gencount.txt", "1 2 2 4\n");
    both(2);
    std::string path = dir + "/" + c.name;
    // Clears the name for the bad entry, since the thread list and the members were just written.
    // The iteration list does not exist yet, and removing a missing file is no error here.
    std::filesystem::remove(path);
    std::string fault = c.make(path);
    // The whole list is compared, so the fault must be reported once, without a further error that
    // follows from it.
    EXPECT_EQ(read().errors, std::vector<std::string>{fault});
  }
}

TEST_F(SeriesReader, SingleFilesThatCannotBeReadAreNamed) {
  write("rv2tm1.txt", "1000 1 2 3 4\n\n");
  // The name exists but opening it fails with a link loop. Taking it for an absent file would turn
  // this error into the note that the report goes on without tm2.
  ASSERT_EQ(symlink((dir + "/rv2tm2.txt").c_str(), (dir + "/rv2tm2.txt").c_str()), 0);
  SeriesRead result = single_files_read(dir, {"tm1", "tm2"}, &series);
  EXPECT_EQ(result.errors,
            std::vector<std::string>{"cannot open " + dir + "/rv2tm2.txt: Too many levels of symbolic links"});
  EXPECT_TRUE(result.notes.empty());
}

TEST_F(SeriesReader, AnUnreadableFileIsNotMissingForAnyoneButRoot) {
  // Permission bits do not stop root from reading, so mode 0 would produce no fault and the
  // expectation could not hold.
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its mode";
  both(2);
  ASSERT_EQ(chmod((dir + "/rv2tm1.2.txt").c_str(), 0), 0);
  EXPECT_EQ(read().errors, std::vector<std::string>{"cannot open " + dir + "/rv2tm1.2.txt: Permission denied"});
}

// A round that ran fewer thread counts keeps them, with their places in the series' list:
// each rate goes to its own place, so that dropping 4 from "2 4 2" does not merge the 2s.
TEST_F(SeriesReader, EachRunWithTheThreadCountsItsRoundRan) {
  write("geninput.txt", "1000\n");
  write("gencount.txt", "2 4 2 8\n");
  write("rv2tm1.1.txt", "1000 10 11 12 13 14\n\n");  // round 1 kept no lists: it ran them all
  // Round 2 ran places 0, 1 and 2 of "2 4 2 8", so after the sequential 20 the rates 21, 22 and 23
  // belong to 2, 4 and the later 2. Round 3 ran only place 2, which makes 31 a rate of the later 2
  // and not of the first.
  write("rv2tm1.2.txt", "1000 20 21 22 23\n\n");
  write("rv2tm1.3.txt", "1000 30 31\n\n");
  for (const auto& [round, counts, places] :
       {std::tuple{"2", "2\n4\n2\n", "0\n1\n2\n"}, std::tuple{"3", "2\n", "2\n"}}) {
    // The second pass of the loop finds the rounds folder already made, so EEXIST is accepted. The
    // errno is looked at only after mkdir has failed.
    ASSERT_EQ(mkdir((dir + "/rounds").c_str(), 0777) == 0 || errno == EEXIST, true);
    ASSERT_EQ(mkdir((dir + "/rounds/" + round).c_str(), 0777), 0);
    write(std::string("rounds/") + round + "/gencount.txt", counts);
    write(std::string("rounds/") + round + "/slots.txt", places);
  }
  SeriesRead result = series_read(dir, {"tm1"}, &series);
  ASSERT_TRUE(result.errors.empty()) << result.errors[0];
  // Only neighbouring repeats merge: the two 2s have a 4 between them and keep separate places.
  EXPECT_EQ(series.threads, (std::vector<int32_t>{2, 4, 2, 8}));
  const std::vector<SeriesMember>& runs = series.variants.at(0).runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].slots, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(runs[1].slots, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(runs[2].slots, (std::vector<size_t>{2}));
  EXPECT_EQ(runs[2].lines.at(0).rates, (std::vector<int64_t>{31}));
  // What the last round did not run has left the rounds.
  EXPECT_EQ(series.slots_left, (std::vector<bool>{true, true, false, true}));
}

TEST_F(SeriesReader, RoundListsThatAreNotTheSeriesAreNamed) {
  write("geninput.txt", "1000\n");
  write("gencount.txt", "2 4 2\n");
  const std::string round = dir + "/rounds/2/slots.txt";
  struct Case {
    const char* counts;
    const char* places;
    std::string error;
  };
  // Places must rise, stay within the list and hold the count they are paired with. Place 0 holds
  // 2 and not 4, place 7 is past the three entries, and 4 at place 1 is right by itself but comes
  // after place 2.
  const Case cases[] = {
      // "2 2" is run as one 2: it cannot stand for both.
      {"2\n2\n", "0\n2\n", round + " holds 2 places for the 1 thread counts of " + dir + "/rounds/2/gencount.txt"},
      {"4\n", "0\n",
       round + ": place 0 of thread count 4 is not a later place of that count in " + dir +
           "/gencount.txt; the round's lists are not the series'"},
      {"2\n", "7\n",
       round + ": place 7 of thread count 2 is not a later place of that count in " + dir +
           "/gencount.txt; the round's lists are not the series'"},
      {"2\n4\n", "2\n1\n",
       round + ": place 1 of thread count 4 is not a later place of that count in " + dir +
           "/gencount.txt; the round's lists are not the series'"},
      // Round 2 ran only the first 2; round 3 runs 4 again.
      {"2\n", "0\n",
       dir + "/rounds/3/slots.txt runs place 1 of the thread list, which round 2 did not run: a count that left the "
             "rounds came back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places);
    std::filesystem::remove_all(dir + "/rounds");
    ASSERT_TRUE(std::filesystem::create_directories(dir + "/rounds/2"));
    ASSERT_TRUE(std::filesystem::create_directories(dir + "/rounds/3"));
    write("rounds/2/gencount.txt", c.counts);
    write("rounds/2/slots.txt", c.places);
    // Round 3 has valid lists in each case, so the first four faults come from round 2 alone. In
    // the last case round 2 is valid too, and only the comparison of the two rounds shows that
    // place 1 came back.
    write("rounds/3/gencount.txt", "2\n4\n");
    write("rounds/3/slots.txt", "0\n1\n");
    // The members have three parallel rates even where a round's lists name fewer. Only the fault
    // of the lists is expected, with no complaint about the number of rates.
    for (int run = 1; run <= 3; ++run) write("rv2tm1." + std::to_string(run) + ".txt", "1000 1 2 3 4\n\n");
    EXPECT_EQ(series_read(dir, {"tm1"}, &series).errors, std::vector<std::string>{c.error});
  }
}

TEST(SeriesFiles, MemberNames) {
  EXPECT_EQ(series_member_path("runs", "tm2", 3), "runs/rv2tm2.3.txt");
  struct Case {
    const char* name;
    int run;
  };
  // Runs count from 1, so 0 is free to mean "not a member of this variant". That covers another
  // variant's file, a missing or zero number, a leading zero, a sign, and anything after the
  // digits or the ending.
  const Case cases[] = {{"rv2tm2.1.txt", 1},  {"rv2tm2.12.txt", 12}, {"rv2tm1.1.txt", 0},  {"rv2tm2.txt", 0},
                        {"rv2tm2.0.txt", 0},  {"rv2tm2.01.txt", 0},  {"rv2tm2.-1.txt", 0}, {"rv2tm2.1.txt~", 0},
                        {"rv2tm2.1x.txt", 0}, {"rv2tm2..txt", 0}};
  for (const Case& c : cases) EXPECT_EQ(series_member_run(c.name, "tm2"), c.run) << c.name;
}

}  // namespace
