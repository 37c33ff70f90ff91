#pragma once
// The hundred-table button that the table games place on their screens.
// Its only code is the one-time hint: when it shows its first frame while
// it is visible and the record's "help_tabla" is not 1, it asks for the
// hundred-table hint (kit/hints.h). The game that places it decides whether
// it shows and what a tap on it does (a tap on its face reaches the button).
//
// Art ("btn_tabla100", `class: BtnTabla100`): `face`, a Button clip with its
// pressed look, 100 × 100 from the top-left corner.

#include <memory>

#include "engine/timeline/clip.h"

namespace sumaventura {

class BtnTabla100 : public engine::Clip {
 public:
  static constexpr const char* kBehaviour = "BtnTabla100";
  static constexpr const char* kHelpFlag = "help_tabla";

  explicit BtnTabla100(std::shared_ptr<const engine::TimelineDef> def);

  static void registerClass();

 private:
  void askForHint();
};

}  // namespace sumaventura
