// A clip description read from any text, then built and played a few
// frames on the stage.

#include "engine/app/frame_step.h"
#include "engine/display/stage.h"
#include "engine/library/clip_format.h"
#include "engine/timeline/clip.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  engine::ClipParse parse =
      engine::parseClip("Fuzz", fuzzing::text(data, size), [](const std::string&) { return engine::NodePtr(); });
  auto clip = std::make_shared<engine::Clip>(parse.def);
  engine::stage().addChild(clip);
  clip->play();
  for (int i = 0; i < 4; ++i) engine::stepFrame();
  engine::stage().removeChildren();
  return 0;
}
