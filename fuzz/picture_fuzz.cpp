// A picture's declared size and registration point read from any text.

#include "engine/library/picture_format.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  engine::PictureParse p = engine::parsePicture("Fuzz", fuzzing::text(data, size));
  if (!p.asset == p.problem.empty()) __builtin_trap();  // either a picture or why not
  return 0;
}
