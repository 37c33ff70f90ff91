// sumaventura-drive: the headless game on standard input, one command per
// line, one JSON line per answer.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/drive/driver.h"

// Reads the options, then passes standard input to one Driver until the input ends or the driver
// is finished. An unknown option, or one without its value, ends with status 2. Blank lines get no
// answer. std::endl flushes each answer, so a program at the other end of a pipe can wait for it.
int main(int argc, char** argv) {
  drive::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue) o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--save-dir" && hasValue) o.saveDir = argv[++i];
    else if (a == "--arch" && hasValue) o.arch = argv[++i];
    else if (a == "--assets" && hasValue) o.assetsDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: sumaventura-drive [--seed N] [--save-dir DIR] [--arch NAME] [--assets DIR]\n");
      return 2;
    }
  }
  drive::Driver driver(o);
  if (!driver.startProblem().empty()) {
    std::cout << driver.answer("screen") << std::endl;
    return 3;
  }
  std::string line;
  while (!driver.finished() && std::getline(std::cin, line)) {
    if (line.empty()) continue;
    std::cout << driver.answer(line) << std::endl;
  }
  return 0;
}
