// tv2report [RUN_DIR]: the speedup tables and the scaling chart of a run folder.
#include <iostream>

#include "report.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: tv2report [RUN_DIR]\n";
    return 2;
  }
  int status = report_run(argc == 2 ? argv[1] : ".", std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
