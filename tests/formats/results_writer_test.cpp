// The results file's writer: a close that fails is a failed file.
#include "results_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "temp_folder.h"

namespace {

// A file system that fails on close is stood in for by a descriptor that is no longer
// open when the writer closes it.
TEST(ResultsWriter, CloseErrorIsReportedAndFailsTheFile) {
  const std::string folder = temp_folder_make("tv2-results-writer");
  ASSERT_FALSE(folder.empty());
  const std::string path = folder + "/rv2tm2.txt";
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
  temp_folder_remove(folder);
  EXPECT_FALSE(closed);
  EXPECT_EQ(err, "tv2tm2: " + path + ": cannot close: Bad file descriptor\n");
}

}  // namespace
