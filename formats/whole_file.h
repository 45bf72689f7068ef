// Reading a whole file, and writing one so that a failure leaves no half-written file behind
// and nothing but a regular file is ever replaced.
#pragma once

#include <string>

// Writes text to a new file beside path and renames it onto path, so an earlier file at path
// stays whole until the new one is complete. The new file has a fresh, unguessable name and is
// created exclusively without following links, so nobody can plant it or aim it elsewhere; it
// is flushed to the disk before the rename and removed on every failure. A path that names
// something other than a regular file (a folder, a device, a link to either) is refused and
// left as it is; a link to a regular file is replaced, and the file it names stays.
// False with *error "cannot write <path>: <reason>" or "cannot replace <path>: <reason>".
bool file_write(const std::string& path, const std::string& text, std::string* error);

// How file_write flushes the new file to the disk before the rename: fsync. A test puts a
// call of its own in its place to see every write flushed, and to make a flush fail, which no
// disk of a test does when asked.
extern int (*file_sync)(int fd);

// Renames from onto to, with the same refusal of a to that is not a regular file.
bool file_move(const std::string& from, const std::string& to, std::string* error);

// True when path names nothing, or a regular file (through links); else false with *error
// "cannot replace <path>: it is a folder, not a regular file" (or a device, ...).
bool file_replaceable(const std::string& path, std::string* error);

// Removes a regular file or a link at path, as a leftover of an earlier run; anything else
// at path is left alone.
void file_remove_stale(const std::string& path);

enum FileReadStatus {
  FILE_READ_OK,
  FILE_READ_MISSING,  // there is no such file
  FILE_READ_FAILED,   // it is there but cannot be read
};

// The whole text of the file at path. Regular files and pipes are read; a folder, a device or
// a socket is refused rather than read (a device may never end), and so is a file larger than
// file_read_limit. Unless FILE_READ_OK, *error is "cannot open <path>: <reason>" or "cannot
// read <path>: <reason>".
FileReadStatus file_read_status(const std::string& path, std::string* text, std::string* error);

// Opens path for reading as file_read_status reads it: close-on-exec, refusing what it refuses.
// The descriptor, or -1 with *status and *error set.
int file_open_read(const std::string& path, FileReadStatus* status, std::string* error);

// The same, where a missing file is a failure like any other.
bool file_read(const std::string& path, std::string* text, std::string* error);

inline constexpr long long file_read_limit = 1LL << 30;
