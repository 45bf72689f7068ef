// The standard descriptors 0, 1 and 2, kept taken for the whole run.
#pragma once

// Any of them closed at start-up gets /dev/null, read-only, in its place: writing to a
// closed standard output then still fails as it would have, and no list or results file
// of the driver's can take the number, to be written as the console or handed to a child
// as its output.
void standard_fds_hold();
