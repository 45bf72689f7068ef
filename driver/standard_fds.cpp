#include "standard_fds.h"

#include <fcntl.h>

#include <cerrno>

void standard_fds_hold() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, as the lower ones are taken by now.
    open("/dev/null", O_RDONLY);
  }
}
