// Whole-record operations: the structure assignment and the record text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dhry_record.h"

namespace {

// Tests copying a record and storing and loading its text. This helper loads the text into a
// word-sized buffer and returns it as a string up to the first zero byte, so the tests can compare
// it with plain literals.
std::string text_of(Record& record) {
  char text[dhry_text_words * 8];
  record_text_load(record, text);
  return text;
}

TEST(RecordCopy, CopiesEveryFieldAndTheWholeText) {
  Record from{};
  Record to{};
  // Pointing at the target shows that the link is copied as it is: afterwards the target points to
  // itself.
  from.PtrComp = &to;
  from.Discr = 4;
  from.EnumComp = 3;
  from.IntComp = -12345;
  record_text_store(from, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  record_text_store(to, "old");
  record_copy(to, from);
  EXPECT_EQ(to.PtrComp, &to);
  EXPECT_EQ(to.Discr, 4);
  EXPECT_EQ(to.EnumComp, 3);
  EXPECT_EQ(to.IntComp, -12345);
  EXPECT_EQ(text_of(to), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  // Compares the storage byte for byte, including what follows the end of the text.
  EXPECT_EQ(std::memcmp(to.StringComp, from.StringComp, sizeof to.StringComp), 0);
}

struct TextCase {
  const char* stored;
  const char* read;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class RecordText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordText, HoldsAtMostThirtyCharacters) {
  Record record{};
  // A longer text goes in first, so leftovers of it would show after a shorter or empty one.
  record_text_store(record, "a text that was there before it");
  record_text_store(record, GetParam().stored);
  EXPECT_EQ(text_of(record), GetParam().read);
}

// The last text has 32 characters and loses its final two, "+X"; the one before it has exactly 30
// and stays whole.
INSTANTIATE_TEST_SUITE_P(Lengths, RecordText,
                         ::testing::Values(TextCase{"", ""}, TextCase{"DHRYSTONE", "DHRYSTONE"},
                                           TextCase{"DHRYSTONE PROGRAM, SOME STRING", "DHRYSTONE PROGRAM, SOME STRING"},
                                           TextCase{"DHRYSTONE PROGRAM, SOME STRING+X",
                                                    "DHRYSTONE PROGRAM, SOME STRING"}));

}  // namespace
