// The machine a series kept: written and read back, and what the reader refuses.
#include "machine_file.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"
#include "text_file.h"

namespace {

// Writes machine descriptions to a file in a temporary folder, reads them back and compares them
// with machine_same, which is itself tested field by field. The reader is then given faulty texts,
// and must name the file and the fault while leaving the caller's value alone. All steps of a test
// use one path, so each write replaces the file of the step before.
class MachineFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-machine-file");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }

  std::string folder;
};

TEST_F(MachineFile, WrittenReadsBack) {
  const std::string path = folder + "/machine.txt";
  // The values are the cpu, the usable cores, the online cores, the compiler and the flags. The
  // second machine has no flags, which must survive the round trip as an empty text.
  for (const Machine& written : {Machine{"AMD EPYC 7B13 64-Core Processor", 2, 15, "GNU 12.2.0", "-O3 -DNDEBUG"},
                                 Machine{"ARMv7", 1, 1, "Clang 16.0.6", ""}}) {
    SCOPED_TRACE(written.cpu);
    std::string error;
    ASSERT_TRUE(machine_write(path, written, &error)) << error;
    Machine read;
    ASSERT_TRUE(machine_read(path, &read, &error)) << error;
    EXPECT_TRUE(machine_same(read, written))
        << read.cpu << "/" << read.usable << "/" << read.online << "/" << read.compiler << "/" << read.flags;
  }
  // The file holds the second machine, the last one written. Its text is shorter than the first
  // one's, so remains of the earlier file would show here. Empty flags still leave the name and a
  // space.
  EXPECT_EQ(file_read(path).value_or(""), "cpu ARMv7\ncores 1 1\ncompiler Clang 16.0.6\nflags \n");
}

TEST_F(MachineFile, EachFieldTellsMachinesApart) {
  const Machine one{"X", 2, 15, "GNU 12.2.0", "-O3"};
  EXPECT_TRUE(machine_same(one, one));
  // Each of these differs from the first machine in exactly one field, so a comparison that skips
  // a field fails for one of them. A new field needs an entry of its own here.
  for (const Machine& other : {Machine{"Y", 2, 15, "GNU 12.2.0", "-O3"}, Machine{"X", 15, 15, "GNU 12.2.0", "-O3"},
                               Machine{"X", 2, 16, "GNU 12.2.0", "-O3"}, Machine{"X", 2, 15, "GNU 13.1.0", "-O3"},
                               Machine{"X", 2, 15, "GNU 12.2.0", "-O2"}})
    EXPECT_FALSE(machine_same(one, other))
        << other.cpu << "/" << other.usable << "/" << other.online << "/" << other.compiler << "/" << other.flags;
}

TEST_F(MachineFile, WhatCannotBeUsedIsNamedByFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;
  };
  const std::string cpu = "cpu X\n", rest = "compiler GNU 1\nflags -O3\n";
  const Case cases[] = {
      {"an unknown name", cpu + "cores 2 4\n" + rest + "speed 3\n", ":5: unknown name 'speed'"},
      {"a name twice", cpu + cpu + "cores 2 4\n" + rest, ":2: 'cpu' given twice"},
      {"a line missing", cpu + "cores 2 4\nflags -O3\n", ": no 'compiler' line"},
      {"no cpu named", "cpu\ncores 2 4\n" + rest, ":1: no value for 'cpu'"},
      {"one count of cores", cpu + "cores 2\n" + rest, ":2: expected the cores usable and the cores online"},
      {"more usable than online", cpu + "cores 5 4\n" + rest, ":2: expected the cores usable"},
      {"no core usable", cpu + "cores 0 4\n" + rest, ":2: expected the cores usable"},
      {"a count with a sign", cpu + "cores +2 4\n" + rest, ":2: expected the cores usable"},
      {"a control byte", "cpu X\x1b[2J\ncores 2 4\n" + rest, ":1: a control byte in 'X\\x1B[2J'"},
  };
  const std::string path = folder + "/machine.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(file_write(path, c.text));
    // Recognisable values that no case text contains. Most cases fail after a valid cpu line, so a
    // reader that stored "X" straight away would be caught.
    Machine read{"kept", 1, 1, "kept", "kept"};
    std::string error;
    EXPECT_FALSE(machine_read(path, &read, &error));
    // Finding the path at position 0 means that the message starts with it. The fault may be a
    // fragment of what follows.
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(read.cpu, "kept");
  }
  std::string error;
  // The writer must refuse a line break in a value, since it would split one entry over two lines
  // of the file.
  EXPECT_FALSE(machine_write(path, Machine{"X\n", 1, 1, "GNU", ""}, &error));
  EXPECT_NE(error.find("a control byte"), std::string::npos) << error;
}

}  // namespace
