/*
 * Feeds the count reader bytes through real descriptors: a memory file for most cases, a directory
 * and a socket for read errors, /dev/null for the open flags. A reader is attached or opened,
 * drained with count_list_read or stepped with count_read, and then closed before the list or
 * token is compared. Besides the end of the input, a bad token or a read error can stop a list,
 * and the cases keep these two apart. The last table covers count_list_runs, which works on a
 * plain vector and needs no reader.
 */
#include "count_list.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// A reader over a file in memory that holds text.
bool reader_over(CountReader* reader, const std::string& text) {
  // The memory file has no name on disk, so there is nothing to remove after a test.
  int fd = memfd_create("count-list", MFD_CLOEXEC);
  if (fd < 0) return false;
  // Writing leaves the offset at the end of the text; without the seek to 0 the reader would meet
  // the end of the file at once. A short write fails too, since the case would otherwise run on
  // cut text. Empty text passes: 0 bytes written equals size 0.
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return false;
  }
  // From here the tests leave the descriptor to the reader and call only count_reader_close.
  count_reader_attach(reader, fd);
  return true;
}

struct ListCase {
  const char* name;
  std::string text;
  std::vector<int32_t> counts;
  const char* bad_token;  // nullptr: the list runs to the end of the file
};

// GoogleTest finds this by the argument's type and prints the case's name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CountListRead : public testing::TestWithParam<ListCase> {};

TEST_P(CountListRead, ReadsCountsAsAStreamReadsInts) {
  const ListCase& c = GetParam();
  CountReader reader;
  ASSERT_TRUE(reader_over(&reader, c.text));
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  EXPECT_EQ(list.counts, c.counts);
  // A bad token is not a read error: read_error stays 0 even in the cases where a token stops the
  // list.
  EXPECT_EQ(list.read_error, 0);
  // The flag is checked in both directions, so a list that ran to its end is told from one cut
  // short with the same counts.
  EXPECT_EQ(list.ended_early, c.bad_token != nullptr);
  if (c.bad_token != nullptr) {
    EXPECT_EQ(list.bad_token, c.bad_token);
  }
}

const char* const to_the_end = nullptr;

// In "10 20x 30" the 20 ends at x and is kept; the rest, x, starts no count, so the list ends and
// 30 is not returned. In "20-5 7" the rest is -5, itself a count, so reading goes on. A value out
// of range gives no leading number: 99999999999x is reported whole. The case names become parts of
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, CountListRead,
    testing::Values(ListCase{"AnyWhiteSpaceNoFinalLineEnd", "1\t2\n\n 3\v\f\r4", {1, 2, 3, 4}, to_the_end},
                    ListCase{"SignsAndZeros", "+1 -2 007 -0 -0089", {1, -2, 7, 0, -89}, to_the_end},
                    ListCase{"Int32Range", "2147483647 -2147483648", {INT32_MAX, INT32_MIN}, to_the_end},
                    ListCase{"ManyLeadingZeros", "0000000000000000000000042", {42}, to_the_end},
                    ListCase{"Empty", "", {}, to_the_end}, ListCase{"OnlyWhiteSpace", " \t\n\n ", {}, to_the_end},
                    ListCase{"StopsAtANonNumber", "10 20 x 30", {10, 20}, "x"},
                    // A count ends at its first byte that is not a digit; the list ends at the rest.
                    ListCase{"TrailingLettersYieldTheLeadingNumber", "10 20x 30", {10, 20}, "x"},
                    ListCase{"CommaList", "2,4 8", {2}, ",4"}, ListCase{"Fraction", "5.5", {5}, ".5"},
                    ListCase{"HexYieldsItsZero", "0x10", {0}, "x10"},
                    ListCase{"RestStartingWithASignIsTheNextCount", "20-5 7", {20, -5, 7}, to_the_end},
                    ListCase{"StopsAtAValueBeyondInt32", "4 2147483648 5", {4}, "2147483648"},
                    ListCase{"StopsAtAValueBelowInt32", "4 -2147483649", {4}, "-2147483649"},
                    ListCase{"ValueBeyondInt32IsNamedWhole", "99999999999x 5", {}, "99999999999x"},
                    ListCase{"StopsAtPlusMinus", "1 +-5 2", {1}, "+-5"}, ListCase{"SignAlone", "3 -", {3}, "-"},
                    ListCase{"BadFirstToken", "one 2", {}, "one"}),
    [](const testing::TestParamInfo<ListCase>& param_info) { return std::string(param_info.param.name); });

TEST(CountRead, NulEndsACountAndIsKeptAsAByteOfTheRest) {
  // Held apart from the table: a C string cannot carry the NUL of the expected token.
  CountReader reader;
  // The literal is split because \012 in one piece would be the octal escape for a line feed. The
  // length 10 covers 1000, the NUL and "12 20"; without it the string would end at the NUL.
  ASSERT_TRUE(reader_over(&reader, std::string("1000\0"
                                               "12 20",
                                               10)));
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  EXPECT_EQ(list.counts, std::vector<int32_t>{1000});
  // The NUL is not white space, so the 12 after it starts no new count but stays in the token up
  // to the space.
  EXPECT_EQ(list.bad_token, std::string("\0"
                                        "12",
                                        3));
}

TEST(CountRead, KeepsOnlyTheStartOfALongToken) {
  CountReader reader;
  ASSERT_TRUE(reader_over(&reader, "1 " + std::string(100000, 'a') + " 2"));
  int32_t value = 0;
  CountToken token;
  ASSERT_EQ(count_read(&reader, &value, &token), COUNT_OK);
  ASSERT_EQ(count_read(&reader, &value, &token), COUNT_BAD);
  count_reader_close(&reader);
  // Built from bytes and length, so the check does not depend on a terminating NUL in the token.
  EXPECT_EQ(std::string(token.bytes, token.length), std::string(COUNT_TOKEN_SHOWN, 'a'));
  EXPECT_TRUE(token.cut);
}

// At this length nothing is dropped, so cut must stay false; a limit that is off by one would show
// here.
TEST(CountRead, ATokenOfExactlyTheKeptLengthIsNotCut) {
  CountReader reader;
  ASSERT_TRUE(reader_over(&reader, std::string(COUNT_TOKEN_SHOWN, 'b') + "\n"));
  int32_t value = 0;
  CountToken token;
  ASSERT_EQ(count_read(&reader, &value, &token), COUNT_BAD);
  count_reader_close(&reader);
  EXPECT_EQ(token.length, static_cast<size_t>(COUNT_TOKEN_SHOWN));
  EXPECT_FALSE(token.cut);
}

TEST(CountRead, ACountAcrossTheBufferBoundaryIsWhole) {
  CountReader reader;
  // The padding leaves two bytes of the buffer free, so a full first read ends after 12 and 3456
  // comes with the next. A reader that ended a count with its buffer would return 12 and 3456.
  std::string text(sizeof reader.buffer - 2, ' ');
  ASSERT_TRUE(reader_over(&reader, text + "123456 7"));
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  EXPECT_EQ(list.counts, (std::vector<int32_t>{123456, 7}));
}

TEST(CountRead, ADirectoryIsAReadErrorNotAnEmptyList) {
  CountReader reader;
  // Opening a directory for reading succeeds; it is the read that fails. The error can therefore
  // reach the caller only through the list.
  ASSERT_TRUE(count_reader_open(&reader, "."));
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  EXPECT_TRUE(list.counts.empty());
  EXPECT_FALSE(list.ended_early);
  EXPECT_EQ(list.read_error, EISDIR);
}

TEST(CountRead, AReadErrorInTheMiddleEndsTheListWithItsReason) {
  // A stream socket whose peer closed with data left unread fails the read that follows
  // the data already sent.
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  // The space after 20 completes that count before the error arrives.
  ASSERT_EQ(write(ends[0], "10 20 ", 6), 6);
  // Without these unread bytes the close below would look like a plain end of file, and the list
  // would end with no error.
  ASSERT_EQ(write(ends[1], "unread", 6), 6);
  // Must come before the read: with this end still open, the read after the data would wait
  // forever.
  close(ends[0]);
  CountReader reader;
  count_reader_attach(&reader, ends[1]);
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  EXPECT_EQ(list.counts, (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(list.read_error, ECONNRESET);
}

TEST(CountReaderOpen, OpensCloseOnExecAndReportsAMissingFile) {
  CountReader reader;
  ASSERT_TRUE(count_reader_open(&reader, "/dev/null"));
  EXPECT_NE(fcntl(reader.fd, F_GETFD) & FD_CLOEXEC, 0);
  count_reader_close(&reader);
  EXPECT_EQ(reader.fd, -1);
  // Cleared so that ENOENT below can only come from the failed open.
  errno = 0;
  EXPECT_FALSE(count_reader_open(&reader, "/nonexistent/gencount.txt"));
  EXPECT_EQ(errno, ENOENT);
}

struct RunsCase {
  const char* name;
  std::vector<int32_t> counts, runs;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class CountListRuns : public testing::TestWithParam<RunsCase> {};

// A count is dropped only when it equals the one just before it: 10 10 20 becomes 10 20, but 10 20
// 10 stays as it is.
TEST_P(CountListRuns, SkipsOnlyRepeatsInARow) { EXPECT_EQ(count_list_runs(GetParam().counts), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(Lists, CountListRuns,
                         testing::Values(RunsCase{"RepeatInARow", {10, 10, 20}, {10, 20}},
                                         RunsCase{"RepeatLater", {10, 20, 10}, {10, 20, 10}},
                                         RunsCase{"LongRunOfRepeats", {3, 3, 3, 3}, {3}},
                                         RunsCase{"FirstAndLastEqual", {4, 1, 2, 4}, {4, 1, 2, 4}},
                                         RunsCase{"Empty", {}, {}}),
                         [](const testing::TestParamInfo<RunsCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
