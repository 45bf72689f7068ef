// Who holds a file locked (flock), seen without taking a lock: a lock taken only to look, even
// a shared one for a moment, would refuse a series that starts meanwhile.
#pragma once

#include <sys/types.h>

#include <string>

// The pid of the process that holds an flock on the file at path, from the kernel's list of
// locks (/proc/locks); 0 when none does, or when the file or the list cannot be read.
pid_t lock_holder(const std::string& path);
