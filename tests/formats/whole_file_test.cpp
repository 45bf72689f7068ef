// Whole files written so that nothing else is ever written or replaced, and read so that
// what cannot be read is told apart from what is not there.
#include "whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "tv2-whole-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string path(const std::string& name) const { return dir + "/" + name; }
  void put(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
  std::string text_of(const std::string& name) const {
    std::ifstream in(path(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder, sorted: nothing may stay behind but what a test made.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string dir;
};

TEST_F(WholeFile, WritesANewFileAndReplacesAnEarlierOne) {
  std::string error;
  ASSERT_TRUE(file_write(path("out.json"), "first\n", &error)) << error;
  EXPECT_EQ(text_of("out.json"), "first\n");
  ASSERT_TRUE(file_write(path("out.json"), "second\n", &error)) << error;
  EXPECT_EQ(text_of("out.json"), "second\n");
  EXPECT_EQ(names(), std::vector<std::string>{"out.json"});
  struct stat info;
  ASSERT_EQ(lstat(path("out.json").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(WholeFile, ALinkAtTheTargetIsReplacedAndWhatItNamesStays) {
  put("kept.txt", "kept\n");
  ASSERT_EQ(symlink("kept.txt", path("out.json").c_str()), 0);
  std::string error;
  ASSERT_TRUE(file_write(path("out.json"), "new\n", &error)) << error;
  EXPECT_EQ(text_of("kept.txt"), "kept\n");
  EXPECT_EQ(text_of("out.json"), "new\n");
  EXPECT_FALSE(std::filesystem::is_symlink(path("out.json")));
}

TEST_F(WholeFile, APlantedTemporaryIsNeverWrittenThrough) {
  // Whoever can guess the temporary's name must not be able to aim the write elsewhere.
  put("victim.txt", "victim\n");
  for (const char* planted : {"out.json.tmp", ".out.json.tmp", "out.json~"})
    ASSERT_EQ(symlink("victim.txt", path(planted).c_str()), 0) << planted;
  std::string error;
  ASSERT_TRUE(file_write(path("out.json"), "export\n", &error)) << error;
  EXPECT_EQ(text_of("victim.txt"), "victim\n");
  EXPECT_EQ(text_of("out.json"), "export\n");
  EXPECT_FALSE(std::filesystem::is_symlink(path("out.json")));
  EXPECT_EQ(names(),
            (std::vector<std::string>{".out.json.tmp", "out.json", "out.json.tmp", "out.json~", "victim.txt"}));
}

TEST_F(WholeFile, WhatIsNotARegularFileIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;  // makes the target at the path; false to skip
    const char* kind;
  };
  const Case cases[] = {
      {"a folder with files in it",
       [](const std::string& p) {
         return mkdir(p.c_str(), 0755) == 0 && static_cast<bool>(std::ofstream(p + "/inside.txt") << "x");
       },
       "a folder"},
      {"an empty folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, "a folder"},
      {"a named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }, "a named pipe"},
      {"a link to a named pipe",
       [](const std::string& p) {
         return mkfifo((p + ".fifo").c_str(), 0644) == 0 && symlink((p + ".fifo").c_str(), p.c_str()) == 0;
       },
       "a named pipe"},
      {"a link to a folder",
       [](const std::string& p) {
         return mkdir((p + ".d").c_str(), 0755) == 0 && symlink((p + ".d").c_str(), p.c_str()) == 0;
       },
       "a folder"},
      // A device node of our own, where the system lets us make one (root, outside most containers).
      {"a device", [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
       "a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    std::string target = path("out.csv");
    if (!c.make(target)) {
      ASSERT_STREQ(c.kind, "a device") << "cannot make the target";
      continue;
    }
    std::vector<std::string> before = names();
    struct stat was;
    ASSERT_EQ(lstat(target.c_str(), &was), 0);

    std::string error;
    EXPECT_FALSE(file_write(target, "text\n", &error));
    EXPECT_EQ(error, "cannot replace " + target + ": it is " + c.kind + ", not a regular file");
    struct stat now;
    ASSERT_EQ(lstat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode, was.st_mode);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(names(), before) << "a temporary file stayed behind";

    EXPECT_FALSE(file_move(path("nothing"), target, &error));
    EXPECT_EQ(error, "cannot replace " + target + ": it is " + c.kind + ", not a regular file");
  }
}

TEST_F(WholeFile, AWriteThatFailsKeepsTheEarlierFileWhole) {
  put("out.json", "earlier\n");
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit small = before;
  small.rlim_cur = 100;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool written = file_write(path("out.json"), std::string(1000, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, "cannot write " + path("out.json") + ": File too large");
  EXPECT_EQ(text_of("out.json"), "earlier\n");
  EXPECT_EQ(names(), std::vector<std::string>{"out.json"});
}

// What the flush of a new file saw: the bytes in the file, and what its place held then.
struct Flush {
  std::string written, place;
};
std::vector<Flush> flushes;
std::string flushed_place;
int flush_fault = 0;

int flush_watched(int fd) {
  Flush flush;
  // The new file is open for writing only: read it again through its descriptor's name.
  std::ifstream written("/proc/self/fd/" + std::to_string(fd));
  std::getline(written, flush.written, '\0');
  std::ifstream place(flushed_place);
  std::getline(place, flush.place);
  flushes.push_back(flush);
  if (flush_fault != 0) {
    errno = flush_fault;
    return -1;
  }
  return fsync(fd);
}

// The new file is flushed to the disk whole before it takes its place, and a flush that fails
// fails the write and keeps the earlier file: after a crash a rename must not leave an empty file.
TEST_F(WholeFile, FlushedWholeBeforeTheRename) {
  put("out.json", "earlier\n");
  flushes.clear();
  flushed_place = path("out.json");
  flush_fault = 0;
  file_sync = flush_watched;
  std::string error;
  bool written = file_write(path("out.json"), "later\n", &error);
  flush_fault = EIO;
  std::string failed_error;
  bool failed = file_write(path("out.json"), "lost\n", &failed_error);
  file_sync = fsync;

  EXPECT_TRUE(written) << error;
  EXPECT_FALSE(failed);
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(flushes[0].written, "later\n");
  EXPECT_EQ(flushes[0].place, "earlier");
  EXPECT_EQ(flushes[1].written, "lost\n");
  EXPECT_EQ(failed_error, "cannot write " + path("out.json") + ": Input/output error");
  EXPECT_EQ(text_of("out.json"), "later\n");
  EXPECT_EQ(names(), std::vector<std::string>{"out.json"});
}

// A leftover of an earlier run is removed, a link as well as a file (the file a link names
// stays); anything else is left alone.
TEST_F(WholeFile, AStaleFileOrLinkIsRemoved) {
  put("chart.png", "earlier chart\n");
  put("elsewhere.png", "kept\n");
  std::filesystem::create_symlink("elsewhere.png", path("linked.png"));
  std::filesystem::create_symlink("nothing.png", path("dangling.png"));
  std::filesystem::create_directory(path("folder.png"));
  for (const char* name : {"chart.png", "linked.png", "dangling.png", "folder.png", "missing.png"})
    file_remove_stale(path(name));
  EXPECT_EQ(names(), (std::vector<std::string>{"elsewhere.png", "folder.png"}));
  EXPECT_EQ(text_of("elsewhere.png"), "kept\n");
}

TEST_F(WholeFile, AFolderThatIsMissingIsNamed) {
  std::string error;
  EXPECT_FALSE(file_write(path("no-such-folder/out.json"), "x", &error));
  EXPECT_EQ(error, "cannot write " + path("no-such-folder/out.json") + ": No such file or directory");
}

TEST_F(WholeFile, MoveRenamesOntoARegularFileOrNothing) {
  put("a.png", "new picture");
  put("b.png", "old picture");
  std::string error;
  ASSERT_TRUE(file_move(path("a.png"), path("b.png"), &error)) << error;
  EXPECT_EQ(text_of("b.png"), "new picture");
  EXPECT_EQ(names(), std::vector<std::string>{"b.png"});
  ASSERT_TRUE(file_move(path("b.png"), path("c.png"), &error)) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"c.png"});
}

TEST_F(WholeFile, ReadTellsMissingFromUnreadable) {
  put("plain.txt", "some\ntext");
  ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("loop", path("loop").c_str()), 0);
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
  struct Case {
    std::string path;
    FileReadStatus status;
    std::string text, error;
  };
  const Case cases[] = {
      {path("plain.txt"), FILE_READ_OK, "some\ntext", ""},
      {path("missing.txt"), FILE_READ_MISSING, "",
       "cannot open " + path("missing.txt") + ": No such file or directory"},
      {path("folder"), FILE_READ_FAILED, "", "cannot read " + path("folder") + ": Is a directory"},
      {path("loop"), FILE_READ_FAILED, "", "cannot open " + path("loop") + ": Too many levels of symbolic links"},
      // A pipe nobody writes to reads as empty at once rather than waiting for a writer.
      {path("fifo"), FILE_READ_OK, "", ""},
      // A device that never ends is not read until memory runs out.
      {"/dev/zero", FILE_READ_FAILED, "", "cannot read /dev/zero: it is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "untouched", error;
    EXPECT_EQ(file_read_status(c.path, &text, &error), c.status);
    EXPECT_EQ(error, c.error);
    if (c.status == FILE_READ_OK) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(file_read(c.path, &text, &error), c.status == FILE_READ_OK);
  }
}

}  // namespace
