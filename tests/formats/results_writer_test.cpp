// The results file's writer: a close that fails is a failed file.
#include "results_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// A file system that fails on close is stood in for by a descriptor that is no longer
// open when the writer closes it.
TEST(ResultsWriterTest, CloseErrorIsReportedAndFailsTheFile) {
  const std::string path = testing::TempDir() + "results_writer_test." + std::to_string(getpid());
  ResultsWriter file;
  ASSERT_TRUE(results_writer_open(&file, path.c_str(), "tv2tm2"));
  results_writer_begin_line(&file, 10);
  results_writer_add_rate(&file, 5);
  results_writer_end_line(&file);
  EXPECT_TRUE(results_writer_flush(&file));

  // Captured first: the capture opens a file, which could take the number closed here.
  testing::internal::CaptureStderr();
  EXPECT_EQ(close(file.fd), 0);
  const bool closed = results_writer_close(&file);
  const std::string err = testing::internal::GetCapturedStderr();
  std::remove(path.c_str());
  EXPECT_FALSE(closed);
  EXPECT_EQ(err, "tv2tm2: " + path + ": cannot close: Bad file descriptor\n");
}

}  // namespace
