#pragma once
// Every picture, clip, screen and sound of the game, by symbol name.
// Assets live in one folder: svg/<name>.svg (one picture per file),
// clips/<name>.yaml (clips and screens, see assets/README.md) and
// sounds/<name>.wav or .ogg. C++ classes link themselves to symbols:
//
//   library().registerClass("Square", [] { return std::make_shared<Square>(); });
//   class Square : public engine::Clip {
//     Square() : Clip(engine::library().timeline("Square")) { /* wiring */ }
//   };
//
// A behaviour shared by many clips is registered once under its own name
// and chosen by each description with `class: NAME`; its class gets the
// clip's timeline, whose `params` tune it:
//
//   library().registerBehaviour("Button", [](auto def) { return std::make_shared<Button>(def); });

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "engine/timeline/clip.h"
#include "engine/timeline/timeline.h"

namespace engine {

class Library {
 public:
  Library();
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Lists every asset file under dir and totals their bytes; nothing is read
  // yet. Forgets what an earlier open() loaded; registered classes and
  // behaviours stay.
  // Also makes this library the sound source of the audio backends.
  void open(const std::filesystem::path& assetsDir);
  // Makes this library the audio backends' sound source again (open() does
  // it too), after something else served the sounds.
  void serveSounds();
  // Reads at most maxBytes more; true once everything is loaded. A loading
  // screen calls it once a frame and shows bytesLoaded() / bytesTotal().
  bool loadStep(size_t maxBytes);
  void loadAll();
  size_t bytesLoaded() const;
  size_t bytesTotal() const;

  // Whether create() builds the symbol from a registered class, a clip or a
  // picture.
  bool has(const std::string& symbol) const;
  // A new instance: the class registered for the symbol, else a Clip from
  // clips/<symbol>.yaml (built by the behaviour its `class:` names, or a
  // plain Clip), else a Picture from svg/<symbol>.svg. A clip naming an
  // unregistered behaviour logs one line and builds as a plain Clip. A
  // missing or broken symbol logs one line naming it and gives an empty
  // Clip named after it; missing ones are remembered in missing().
  NodePtr create(const std::string& symbol);
  template <class T>
  std::shared_ptr<T> createAs(const std::string& symbol) {
    return std::dynamic_pointer_cast<T>(create(symbol));
  }
  // How the symbol looks on a frame, as plain clips and pictures: no
  // registered class or behaviour is built, so no code runs and nothing
  // draws from the random source. For making rasters ahead (drawSoon).
  std::shared_ptr<Clip> createLook(const std::string& symbol, const std::string& label = {});
  // Parsed once and cached. A picture-only symbol gives a one-frame timeline
  // holding the picture; a missing one an empty timeline.
  std::shared_ptr<const TimelineDef> timeline(const std::string& symbol);
  // nullptr when the picture is missing or broken.
  std::shared_ptr<const PictureAsset> picture(const std::string& symbol);
  // The file's bytes; nullptr when there is no such sound.
  std::shared_ptr<const std::vector<uint8_t>> sound(const std::string& symbol);
  void registerClass(const std::string& symbol, std::function<NodePtr()> factory);
  using BehaviourFactory = std::function<NodePtr(std::shared_ptr<const TimelineDef>)>;
  void registerBehaviour(const std::string& name, BehaviourFactory factory);
  bool hasBehaviour(const std::string& name) const;

  // Every symbol create() can build from the asset files, sorted.
  std::vector<std::string> symbols() const;
  const std::vector<std::string>& missing() const;
  // Loads and parses every asset now; one message per broken asset, naming
  // it (bad keys or values, children naming missing symbols, clips that hold
  // themselves, damaged pictures and sounds). Empty when all is well.
  std::vector<std::string> validateAll();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// The game's library.
Library& library();

// Where an application's assets are: beside the installed program
// (<exe dir>/../share/<shareName>/assets), else `fallback` (its source
// tree's assets, when run from the build tree).
std::filesystem::path installedAssetsDir(const std::string& shareName, const std::filesystem::path& fallback);

}  // namespace engine
