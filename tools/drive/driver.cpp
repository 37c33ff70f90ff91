/*
 * Runs the game without a window and steers it with one-line text commands, each answered with a
 * JSON object. A line enters through answer, which turns exceptions into error replies, and goes
 * on to command, which finds nodes by name, feeds pointer and key events to the engine and reads
 * back the stage, the texts, the sounds or the saved record. Game time advances only through
 * commands that step frames. Stage, clock, input and stores are engine globals that the
 * constructor and destructor reset, so drivers must live one after another, not side by side.
 */
#include "tools/drive/driver.h"

#include "app/config.h"
#include "tools/drive/gallery.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "app/game.h"
#include "engine/app/frame_step.h"
#include "engine/app/platform.h"
#include "engine/audio/audio.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/render/screen.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/timeline/clip.h"
#include "progress/stats_record.h"
#include "tests/support/autoplayer.h"
#include "tests/support/game_strategies.h"

using nlohmann::json;

namespace drive {

namespace {

json error(const std::string& what) { return {{"ok", false}, {"error", what}}; }

// An empty string gives no parts, and a separator at the end adds no empty part: "a.b." gives "a"
// and "b".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) out.push_back(part);
  return out;
}

// Every node of the stage in drawing order (parents before children).
void walkStage(const std::function<void(const engine::NodePtr&)>& fn) { engine::stage().forEachDescendant(fn); }

// Whether the names of node's ancestors hold the leading segments, in order.
bool ancestorsMatch(const engine::Node& node, const std::vector<std::string>& segs) {
  // The last segment is the node itself, so matching starts at the one before it and climbs.
  // Ancestors that do not match are passed over: "map.stage_3" also fits when other containers lie
  // between the two. A single segment leaves i at -1 and matches at once.
  int i = static_cast<int>(segs.size()) - 2;
  for (const engine::Node* p = node.parent(); p && i >= 0; p = p->parent())
    if (p->name == segs[i]) --i;
  return i < 0;
}

// The whole string must be a number: "12" passes, while "12px" and the empty string fail.
bool parseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

// A node without bounds gets a box of zero size at its own origin, so callers still learn where it
// is.
json box(const engine::Node& n) {
  auto b = n.boundsIn(nullptr).value_or(engine::Rect{n.localToGlobal({0, 0}).x, n.localToGlobal({0, 0}).y, 0, 0});
  return {{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}};
}

// Letters give the code of their capital and digits their ASCII code: "a" is 65 and "7" is 48 + 7
// = 55. The ñ is compared as a string because it takes more than one byte in UTF-8. 0 means an
// unknown key.
int keyCode(const std::string& k) {
  if (k == "back") return engine::kKeyBack;
  if (k == "enter") return engine::kKeyEnter;
  if (k == "backspace") return engine::kKeyBackspace;
  if (k == "space") return engine::kKeySpace;
  if (k == "ñ" || k == "Ñ") return engine::kKeyEnye;
  if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') return 48 + (k[0] - '0');
  if (k.size() == 1 && std::isalpha(static_cast<unsigned char>(k[0])))
    return std::toupper(static_cast<unsigned char>(k[0]));
  return 0;
}

}  // namespace

Driver::Driver(const Options& o) {
  // The last argument 0 keeps a value that the environment already sets, so a caller can choose
  // another SDL driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sumaventura::configureEngine();
  engine::resetWorld(o.seed);
  engine::overrideArchitecture(o.arch);  // empty: the real processor's
  auto dir = o.saveDir;
  if (dir.empty()) {
    // mkdtemp replaces the X's in place, hence the writable buffer. tempDir_ is set only for a
    // folder made here, so the destructor does not delete one that the caller passed in.
    std::string tmpl = (std::filesystem::temp_directory_path() / "sumaventura-drive-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) tempDir_ = dir = made;
  }
  // Stores opened before keep their folder: this game starts on its own.
  engine::Store::closeAll();
  engine::setStoreDirectory(dir);
  // As in the game: the back key's default ends it.
  engine::input().setBackDefault([] { engine::requestQuit(); });
  // Assets do not change while a process runs: one load serves every
  // driver that a test makes.
  static std::filesystem::path loaded;
  const auto assets = o.assetsDir.empty() ? sumaventura::assetsDir() : o.assetsDir;
  if (loaded != assets) {
    engine::library().open(assets);
    engine::library().loadAll();
    loaded = assets;
  }
  // Stands outside the check above, so it runs for each driver even when the assets are already
  // loaded.
  engine::library().serveSounds();
  startProblem_ = sumaventura::startGame();
  // A game that failed to start counts as finished from the outset, and command answers every line
  // with the start problem.
  finished_ = !startProblem_.empty();
  testing_support::registerGameStrategies();
}

Driver::~Driver() {
  // The world and the stores are closed before the folder goes, so nothing still open in them
  // refers to files being deleted. The error code overload keeps a failed removal from throwing
  // out of the destructor.
  engine::resetWorld(1);
  engine::Store::closeAll();
  std::error_code ec;
  if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
}

// Takes a name or a dotted path and returns the last visible match in drawing order. A hidden
// match is returned only when no visible one exists, and null when nothing matches, so callers
// that need a visible node must check for it.
engine::NodePtr Driver::resolve(const std::string& path) {
  auto segs = split(path, '.');
  if (segs.empty()) return nullptr;
  engine::NodePtr visible, any;
  walkStage([&](const engine::NodePtr& n) {
    if (n->name != segs.back() || !ancestorsMatch(*n, segs)) return;
    any = n;  // later in drawing order is further on top
    if (n->reallyVisible()) visible = n;
  });
  return visible ? visible : any;
}

// Unnamed nodes leave no gap in the path, and ancestorsMatch passes over them too, so the result
// can be given back to resolve.
std::string Driver::pathOf(const engine::Node& node) {
  std::string path;
  for (const engine::Node* n = &node; n; n = n->parent()) {
    if (n->name.empty()) continue;
    path = path.empty() ? n->name : n->name + "." + path;
  }
  return path;
}

json Driver::tapAt(double x, double y) {
  auto hit = engine::input().hitTest(x, y);
  // Named now: the tap may take the node off the screen.
  json where = hit ? json(pathOf(*hit)) : json(nullptr);
  engine::input().pointerDown(x, y);
  // Deferred releases run after each half of the tap, so the pointer going up meets the stage as
  // the pointer going down left it. No frame passes between the two.
  engine::releaseDeferred();
  engine::input().pointerUp(x, y);
  engine::releaseDeferred();
  return {{"ok", true}, {"hit", where}};
}

// A point where a tap lands on the node (or on something inside it): the
// centre if nothing covers it there, else the first uncovered point of a
// grid over its box.
json Driver::pointOn(const std::string& name, engine::Point& out) {
  auto node = resolve(name);
  if (!node) return error("no node named " + name);
  if (!node->reallyVisible()) return error(name + " is not visible");
  auto b = node->boundsIn(nullptr);
  if (!b || b->empty()) return error(name + " has no size");
  // A tap counts as landing when the hit is the node, something inside it, or a container around
  // it.
  auto lands = [&](engine::Point p) {
    auto hit = engine::input().hitTest(p.x, p.y);
    if (!hit) return false;
    if (auto* c = dynamic_cast<engine::Container*>(node.get()); c && c->contains(hit.get())) return true;
    // A container standing for its children (mouseChildren off) above the node.
    auto* hc = dynamic_cast<engine::Container*>(hit.get());
    return hit == node || (hc && hc->contains(node.get()));
  };
  engine::Point centre{b->x + b->width / 2, b->y + b->height / 2};
  if (lands(centre)) {
    out = centre;
    return {{"ok", true}};
  }
  for (int i = 1; i < 8; ++i)
    for (int j = 1; j < 8; ++j) {
      // The grid has 7 by 7 inner points and leaves out the edges: a box at x 100 and 80 wide is
      // tried at 110, 120 and so on up to 170.
      engine::Point p{b->x + b->width * i / 8, b->y + b->height * j / 8};
      if (lands(p)) {
        out = p;
        return {{"ok", true}};
      }
    }
  // Covered everywhere is still a success: the centre is used, and the flag lets the caller report
  // that something else takes the tap.
  out = centre;
  return {{"ok", true}, {"covered", true}};
}

// From whatever screen shows, the way a child goes: back to the menu, the
// stage's map, a wait for the map to settle, a drag if the button lies off
// the screen, and a tap on it.
json Driver::walkToStage(const std::string& stage) {
  auto id = sumaventura::parseStageId(stage);
  if (!id) return error("stage takes a stage id from 0 to 46");
  // Adds up the stages per map until the sum passes the id. With maps of 10 and 12 stages, id 11
  // is not below 10 but is below 22, so map is 1 and the screen is map_2.
  int map = 0;
  for (int first = 0; map < sumaventura::kMapCount; ++map) {
    first += sumaventura::defaultLayout()[map];
    if (*id < first) break;
  }
  const std::string mapScreen = "map_" + std::to_string(map + 1);
  // Each pass looks at the screen afresh and makes one move, whose reply is ignored because the
  // next look shows its effect. The limit of 40 ends the walk when the moves lead nowhere.
  for (int moves = 0; moves < 40; ++moves) {
    std::string screen = sumaventura::currentScreen();
    if (screen == mapScreen) break;
    if (screen == "loading" || screen == "init") command("step 1");
    else if (screen == "title") command("tap title_btn");
    else if (screen == "intro") command("tap saltar_btn");
    else if (screen == "menu") command("tap menu_btn_" + std::to_string(map + 1));
    else command("key back");
  }
  if (sumaventura::currentScreen() != mapScreen) return error("could not reach " + mapScreen);
  command("step 110");  // the 10 ms wait and the 3 s scroll
  std::string button = "stage_" + std::to_string(*id);
  auto node = resolve(button);
  if (!node) return error("no button " + button + " on " + mapScreen);
  auto b = node->getBounds(nullptr);
  // Only the axis on which the button sticks out is moved, by what brings its centre to the middle
  // of the stage. On a stage 1000 wide, a button at x 1100 and 40 wide has its centre at 1120, so
  // dx is 500 - 1120 = -620.
  double dx = 0, dy = 0;
  if (b.x < 0 || b.right() > engine::kStageWidth) dx = engine::kStageWidth / 2.0 - (b.x + b.width / 2);
  if (b.y < 0 || b.bottom() > engine::kStageHeight) dy = engine::kStageHeight / 2.0 - (b.y + b.height / 2);
  if (dx || dy) command("drag map " + std::to_string(dx) + " " + std::to_string(dy) + " 10");
  json r = command("tap " + button);
  if (!r["ok"]) return r;
  r["screen"] = sumaventura::currentScreen();
  return r;
}

json Driver::snap(const std::string& file) {
  // The hidden screen is opened at the first snapshot and kept. The flag is set before trying, so
  // a failed opening is not repeated and later snapshots report the error at once.
  if (!screenTried_) {
    screenTried_ = true;
    engine::ScreenOptions opts;
    opts.mode = engine::WindowMode::Hidden;
    screen_ = engine::Screen::open(opts);
  }
  if (!screen_) return error("no screen could be opened for snapshots");
  screen_->draw(engine::stage());
  if (!screen_->snapshot(file)) return error("could not write " + file);
  return {{"ok", true}, {"file", file}};
}

std::string Driver::answer(const std::string& line) {
  json reply;
  try {
    reply = command(line);
  } catch (const std::exception& e) {
    reply = error(e.what());
  }
  // Without indentation the reply stays on one line, as line breaks inside strings are escaped.
  // Invalid UTF-8 is replaced, where the default handler would throw outside the try block.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Words are split at white space, so names and file paths cannot contain spaces. Each branch asks
// for its exact number of arguments; a known command with the wrong number falls through to the
// error at the end.
json Driver::command(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  if (!startProblem_.empty()) return error(startProblem_);
  if (w.empty()) return error("empty command");
  const std::string& c = w[0];
  auto argc = w.size() - 1;
  auto need = [&](size_t n) { return argc == n; };

  if (c == "step" && need(1)) {
    double n;
    if (!parseNumber(w[1], n) || n < 0 || n > 1e6) return error("step takes a frame count");
    // A fraction is cut off: "step 2.9" runs two frames.
    for (int i = 0; i < static_cast<int>(n); ++i) engine::stepFrame();
    return {{"ok", true}, {"frame", engine::clock().frame()}};
  }
  if (c == "tap" && need(1)) {
    engine::Point p;
    json r = pointOn(w[1], p);
    if (!r["ok"]) return r;
    json t = tapAt(p.x, p.y);
    if (r.contains("covered")) t["covered"] = true;
    return t;
  }
  if (c == "tapxy" && need(2)) {
    double x, y;
    if (!parseNumber(w[1], x) || !parseNumber(w[2], y)) return error("tapxy takes two numbers");
    return tapAt(x, y);
  }
  if ((c == "press" || c == "release") && need(1)) {
    // Press and release each look the node up again, so a release after some steps goes to where
    // the node is by then.
    engine::Point p;
    json r = pointOn(w[1], p);
    if (!r["ok"]) return r;
    if (c == "press") engine::input().pointerDown(p.x, p.y);
    else engine::input().pointerUp(p.x, p.y);
    engine::releaseDeferred();
    return {{"ok", true}};
  }
  if (c == "drag" && need(4)) {
    double dx, dy, frames;
    if (!parseNumber(w[2], dx) || !parseNumber(w[3], dy) || !parseNumber(w[4], frames) || frames < 1 ||
        frames > 10000)
      return error("drag takes NAME DX DY FRAMES");
    engine::Point p;
    json r = pointOn(w[1], p);
    if (!r["ok"]) return r;
    engine::input().pointerDown(p.x, p.y);
    engine::releaseDeferred();
    int n = static_cast<int>(frames);
    // Each move follows one frame, so the game sees the drag spread over time. The positions are
    // fractions of the whole way: with DX 100 over 10 frames, the third move is 30 from the start.
    // The last one falls on the point of release.
    for (int i = 1; i <= n; ++i) {
      engine::stepFrame();
      engine::input().pointerMove(p.x + dx * i / n, p.y + dy * i / n);
      engine::releaseDeferred();
    }
    engine::input().pointerUp(p.x + dx, p.y + dy);
    engine::releaseDeferred();
    return {{"ok", true}};
  }
  if (c == "names" && need(0)) {
    json list = json::array();
    walkStage([&](const engine::NodePtr& n) {
      if (!n->reallyVisible()) return;
      // Lists only nodes with a click or mouse-down listener of their own; a parent's listener
      // does not bring in its children.
      if (!n->hasEventListener(engine::kClick) && !n->hasEventListener(engine::kMouseDown)) return;
      list.push_back({{"name", pathOf(*n)}, {"box", box(*n)}});
    });
    return {{"ok", true}, {"names", list}};
  }
  if (c == "texts" && need(0)) {
    json list = json::array();
    walkStage([&](const engine::NodePtr& n) {
      auto* field = dynamic_cast<engine::TextField*>(n.get());
      if (!field || field->text().empty() || !n->reallyVisible() || n->worldAlpha() <= 0) return;
      // The font's size on the screen: its size times the field's vertical scale.
      auto m = n->globalMatrix();
      // The length of the matrix column (c, d) stays right when the field is turned: at a quarter
      // turn d is 0 and c carries the scale.
      double size = field->format().size * std::hypot(m.c, m.d);
      // Whether the lines fit the field's box: the widest within its width
      // and, for several lines, the last one's baseline within its height
      // (descenders may hang below, and one line stands where it is set).
      const auto& lay = field->layout();
      auto fieldBox = field->box();
      bool fits = lay.width + 2 * engine::TextField::kGutter <= fieldBox.width + 0.5;
      if (lay.lines.size() > 1)
        fits = fits && field->lineOrigin(lay.lines.size() - 1).y + lay.ascent <= fieldBox.y + fieldBox.height + 0.5;
      list.push_back({{"name", pathOf(*n)},
                      {"size", size},
                      {"font", field->format().font},
                      {"text", field->text()},
                      {"lines", lay.lines.size()},
                      {"fits", fits},
                      {"box", box(*n)}});
    });
    return {{"ok", true}, {"texts", list}};
  }
  if (c == "key" && need(1)) {
    int code = keyCode(w[1]);
    if (!code) return error("unknown key " + w[1]);
    engine::input().keyDown(code);
    engine::releaseDeferred();
    // The game has ended: no further commands.
    if (engine::quitRequested()) finished_ = true;
    return {{"ok", true}, {"quit", engine::quitRequested()}};
  }
  if ((c == "deactivate" || c == "activate") && need(0)) {
    engine::lifecycle().dispatchEvent(c == "activate" ? engine::kActivate : engine::kDeactivate);
    engine::releaseDeferred();
    return {{"ok", true}};
  }
  if (c == "screen" && need(0))
    return {{"ok", true}, {"screen", sumaventura::currentScreen()}, {"mode", sumaventura::backMode()}};
  if (c == "find" && need(1)) {
    auto n = resolve(w[1]);
    if (!n) return error("no node named " + w[1]);
    // Hidden nodes are answered too, because resolve falls back to them; "visible" tells the two
    // cases apart. Frame and label are added only for clips.
    json r = box(*n);
    r["ok"] = true;
    r["visible"] = n->reallyVisible();
    r["path"] = pathOf(*n);
    if (auto* clip = dynamic_cast<engine::Clip*>(n.get())) {
      r["frame"] = clip->currentFrame();
      r["label"] = clip->currentLabel();
    }
    return r;
  }
  if (c == "text" && need(1)) {
    auto n = resolve(w[1]);
    if (!n) return error("no node named " + w[1]);
    // The node itself, or the first text field inside it.
    auto* field = dynamic_cast<engine::TextField*>(n.get());
    // The walk does not stop at a match, so the test on field keeps the first one in drawing
    // order.
    if (auto* c = dynamic_cast<engine::Container*>(n.get()); !field && c)
      c->forEachDescendant([&](const engine::NodePtr& m) {
        if (!field) field = dynamic_cast<engine::TextField*>(m.get());
      });
    if (!field) return error(w[1] + " holds no text");
    return {{"ok", true}, {"text", field->text()}};
  }
  if (c == "record" && need(0)) {
    // The record the game holds, and what its store holds on disk.
    const auto* stored = engine::Store::get("savegame").find("stats");
    return {{"ok", true}, {"record", sumaventura::progressRecord()}, {"stored", stored ? *stored : json(nullptr)}};
  }
  if (c == "profiles" && need(0)) {
    json state = sumaventura::profilesState();
    if (state.is_null()) return error("the game has not started yet");
    state["ok"] = true;
    return state;
  }
  if (c == "sounds" && need(0)) {
    json list = json::array();
    // With any other audio backend the cast gives null, and the reply is an empty list, not an
    // error.
    if (auto* rec = dynamic_cast<engine::RecordingAudio*>(&engine::audio()))
      for (auto& s : rec->takePlayed()) list.push_back({{"name", s.name}, {"volume", s.volume}});
    return {{"ok", true}, {"sounds", list}};
  }
  if (c == "events" && need(0)) return {{"ok", true}, {"events", sumaventura::takeGameEvents()}};
  // Lets the helpers below send whole command lines back through this method, so their taps and
  // steps follow the same rules as those typed in.
  auto again = [this](const std::string& next) { return command(next); };
  if (c == "answer" && need(1) && (w[1] == "right" || w[1] == "wrong"))
    return testing_support::answer(w[1] == "right", again);
  if (c == "intro" && need(1) && w[1] == "skip") return testing_support::skipIntro(again);
  if (c == "stage" && need(1)) return walkToStage(w[1]);
  if (c == "snap" && need(1)) return snap(w[1]);
  if (c == "gallery" && need(1)) {
    // Handled before showGallery because "off" names no page; the deferred release then lets go of
    // what hiding left behind.
    if (w[1] == "off") {
      hideGallery();
      engine::releaseDeferred();
      return {{"ok", true}};
    }
    if (!showGallery(w[1])) return error("gallery pages: pictures, numbers, keypads, effects, off");
    return {{"ok", true}, {"page", w[1]}};
  }
  if (c == "quit" && need(0)) {
    // Only sets the flag; closing the stores and removing the temporary folder wait for the
    // destructor.
    finished_ = true;
    return {{"ok", true}};
  }
  return error("unknown command or wrong arguments: " + line);
}

}  // namespace drive
