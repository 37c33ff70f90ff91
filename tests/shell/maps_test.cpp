#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/display/container.h"
#include "engine/input/input.h"
#include "engine/timeline/clip.h"
#include "shell/app_shell.h"
#include "shell/map_button.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;
using testing_support::TempSaveDir;

namespace {

// A save folder holding a record of finished (and perfect) stages.
struct SavedRecord {
  TempSaveDir dir;
  explicit SavedRecord(const std::vector<int>& completed, const std::vector<int>& perfect = {}) {
    nlohmann::json c = std::vector<int>(47, 0), p = std::vector<int>(47, 0);
    for (int id : completed) c[id] = 1;
    for (int id : perfect) p[id] = 1;
    nlohmann::json file = {{"stats", {{"stages_completed", c}, {"stages_perfect", p}, {"volume", 1}}}};
    std::ofstream(dir.path() / "savegame.json") << file.dump();
  }
};

std::vector<int> range(int from, int to) {
  std::vector<int> ids;
  for (int id = from; id <= to; ++id) ids.push_back(id);
  return ids;
}

// From the title to the map screen, before the map's first frame ran.
void toMap(GameSession& g, int m) {
  ASSERT_TRUE(g.toMenu());
  g.ok("tap menu_btn_" + std::to_string(m));
  ASSERT_EQ(g.screen(), "map_" + std::to_string(m));
}

engine::NodePtr node(const std::string& name) { return drive::Driver::resolve(name); }
engine::NodePtr mapNode() { return node("map_screen.map"); }
engine::NodePtr button(int id) { return node("map_screen.map.stage_" + std::to_string(id)); }
std::string label(int id) { return std::dynamic_pointer_cast<engine::Clip>(button(id))->currentLabel(); }

// The marker stands on the button when it is in the map at the button's top-left.
bool markerOn(GameSession& g, int id) {
  auto marker = g.shell().mapMarker();
  auto b = button(id);
  return marker && b && marker->parent() == mapNode().get() && marker->x == b->x && marker->y == b->y;
}
bool markerPlaced(GameSession& g) { return g.shell().mapMarker() && g.shell().mapMarker()->parent() != nullptr; }

bool playing(GameSession& g, const std::string& sound) {
  auto s = g.soundsPlaying();
  return std::find(s.begin(), s.end(), sound) != s.end();
}

// A press on the map, a move by (dx, dy) and, unless told, the release
// there; whole units, so the distance is exact.
void dragMap(GameSession& g, engine::Point from, double dx, double dy, bool release = true) {
  engine::input().pointerDown(from.x, from.y);
  g.steps(1);
  engine::input().pointerMove(from.x + dx, from.y + dy);
  g.steps(1);
  if (release) engine::input().pointerUp(from.x + dx, from.y + dy);
}

// A whole-unit point on a stage button's face.
engine::Point onButton(int id) {
  auto area = std::dynamic_pointer_cast<engine::Container>(button(id))->getChildByName("area");
  auto b = area->getBounds(nullptr);
  return {std::round(b.x + b.width / 2), std::round(b.y + b.height / 2)};
}

}  // namespace

TEST(Maps, FreshRecordPutsTheMarkerOnEachMapsFirstStageAndNumbersItsButtons) {
  struct Case {
    int map, first, count;
  };
  for (Case c : {Case{1, 0, 15}, Case{2, 15, 15}, Case{4, 36, 3}}) {
    SCOPED_TRACE(c.map);
    GameSession g;
    toMap(g, c.map);
    g.steps(2);
    EXPECT_TRUE(markerOn(g, c.first));
    EXPECT_EQ(g.shell().mapStages(), range(c.first, c.first + c.count - 1));
    for (int k = 0; k < c.count; ++k)
      EXPECT_EQ(g.ok("text map_screen.map.stage_" + std::to_string(c.first + k))["text"], std::to_string(k + 1));
    // A stage to play floats its digits behind its face.
    auto first = std::dynamic_pointer_cast<sumaventura::MapButton>(button(c.first));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->fog(), nullptr);
    EXPECT_LT(first->getChildIndex(first->fog().get()), first->getChildIndex(first->getChildByName("area").get()));
    // The stage's number stays drawn over the face, not under it.
    EXPECT_GT(first->getChildIndex(first->getChildByName("num").get()),
              first->getChildIndex(first->getChildByName("area").get()));
    EXPECT_TRUE(playing(g, "music_map_" + std::to_string(c.map)));
  }
}

TEST(Maps, FinishedStagesShowTheirStateWithoutFogAndTheMarkerMovesOn) {
  SavedRecord saved({15, 16}, {16});
  GameSession g(saved.dir.path(), "x86");
  toMap(g, 2);
  g.steps(2);
  EXPECT_EQ(label(15), "completed");
  EXPECT_EQ(label(16), "perfect");
  EXPECT_EQ(label(17), "");
  for (int id : {15, 16}) EXPECT_EQ(std::dynamic_pointer_cast<sumaventura::MapButton>(button(id))->fog(), nullptr);
  EXPECT_TRUE(markerOn(g, 17));
  // A button that reaches a finished state drops the fog it had.
  auto pending = std::dynamic_pointer_cast<sumaventura::MapButton>(button(18));
  ASSERT_NE(pending->fog(), nullptr);
  pending->gotoAndStop("completed");
  EXPECT_EQ(pending->fog(), nullptr);
}

TEST(Maps, AntagonistWaitsForTheLastUnfinishedStageAndHisThemeReplacesTheMusic) {
  // The stage left is the middle one, not the last.
  SavedRecord saved({36, 38});
  GameSession g(saved.dir.path(), "x86");
  toMap(g, 4);
  g.steps(40);
  auto drno = std::dynamic_pointer_cast<engine::Clip>(node("map_screen.map.drno_end"));
  ASSERT_NE(drno, nullptr);
  EXPECT_TRUE(drno->reallyVisible());
  EXPECT_EQ(drno->currentLabel(), "end_4");
  EXPECT_TRUE(playing(g, "sound_drno"));
  EXPECT_FALSE(playing(g, "music_map_4"));
  EXPECT_TRUE(markerOn(g, 37));
}

TEST(Maps, AntagonistStaysAwayWithTwoStagesLeft) {
  SavedRecord saved({36});
  GameSession g(saved.dir.path(), "x86");
  toMap(g, 4);
  g.steps(2);
  EXPECT_FALSE(node("map_screen.map.drno_end")->reallyVisible());
  EXPECT_TRUE(playing(g, "music_map_4"));
}

TEST(Maps, DefeatScenePlaysOnlyOnTheFirstVisitWithEveryStageFinishedAndIsSavedAtOnce) {
  SavedRecord saved(range(39, 41));
  GameSession g(saved.dir.path(), "x86");
  toMap(g, 5);
  auto drno = std::dynamic_pointer_cast<engine::Clip>(node("map_screen.map.drno_end"));
  ASSERT_NE(drno, nullptr);
  EXPECT_TRUE(drno->visible);
  EXPECT_EQ(drno->currentLabel(), "end_5_out");
  nlohmann::json file;
  std::ifstream(testing_support::firstChildFolder(saved.dir.path()) / "savegame.json") >> file;
  EXPECT_EQ(file["stats"]["drno_cutscenes"][4], 1);
  g.steps(5);
  EXPECT_FALSE(markerPlaced(g));
  g.ok("key back");
  g.ok("tap menu_btn_5");
  g.steps(5);
  EXPECT_FALSE(node("map_screen.map.drno_end")->visible);
}

TEST(Maps, EveryStageFinishedGivesNoMarkerAndNoScroll) {
  SavedRecord saved(range(0, 14));
  GameSession g(saved.dir.path(), "x86");
  toMap(g, 1);
  g.steps(120);
  EXPECT_FALSE(markerPlaced(g));
  EXPECT_EQ(mapNode()->x, 0);
  // The map is started all the same: a tap opens a stage.
  g.ok("tap map_screen.map.stage_3");
  EXPECT_EQ(g.shell().selectedStage(), "3");
}

TEST(Maps, ScrollRunsLeftOrUpToTheCurrentStageAndStopsAtTheMapsEnd) {
  struct Case {
    int map, current;
  };
  // Map 1: a stage in the middle, and the last one, whose target is cut at
  // the map's end. Map 2: a stage low on the tall map.
  for (Case c : {Case{1, 8}, Case{1, 14}, Case{2, 25}}) {
    SCOPED_TRACE(c.current);
    SavedRecord saved(range(c.map == 1 ? 0 : 15, c.current - 1));
    GameSession g(saved.dir.path(), "x86");
    toMap(g, c.map);
    auto map = mapNode();
    auto s = button(c.current);
    auto art = std::dynamic_pointer_cast<engine::Container>(map)->getChildByName("map_scroll");
    const bool horizontal = c.map == 1;
    const double target = horizontal ? -std::min(s->x - s->width(), art->width() - 1366)
                                     : std::max(768 - (s->y + s->height()), -(art->height() - 768));
    ASSERT_LT(target, 0);
    g.steps(45);  // half way: moving, not started yet
    const double mid = horizontal ? map->x : map->y;
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, target);
    EXPECT_FALSE(markerPlaced(g));
    g.steps(60);
    EXPECT_DOUBLE_EQ(horizontal ? map->x : map->y, target);
    EXPECT_TRUE(markerOn(g, c.current));
    if (c.current == 14) {
      EXPECT_EQ(target, -(art->width() - 1366));
    }
  }
}

TEST(Maps, CurrentStageNearTheStartGivesNoScroll) {
  for (int m : {1, 2}) {
    SCOPED_TRACE(m);
    GameSession g;
    toMap(g, m);
    g.steps(1);
    EXPECT_TRUE(markerPlaced(g));  // started at once, no animation
    g.steps(100);
    EXPECT_EQ(mapNode()->x, 0);
    EXPECT_EQ(mapNode()->y, 0);
  }
}

TEST(Maps, DragStaysWithinTheMapOnBothAxes) {
  struct Case {
    int map;
    double dx, dy, x, y;
  };
  // Map 1 moves only left, down to -(2732 - 1366); map 2 only up, to -(1536 - 768).
  for (Case c : {Case{1, 400, 300, 0, 0}, Case{1, -3000, 0, -1366, 0}, Case{2, 300, 400, 0, 0},
                 Case{2, 0, -3000, 0, -768}}) {
    SCOPED_TRACE(testing::Message() << c.map << " " << c.dx << " " << c.dy);
    GameSession g;
    toMap(g, c.map);
    g.steps(2);
    dragMap(g, {600, 700}, c.dx, c.dy);
    EXPECT_EQ(mapNode()->x, c.x);
    EXPECT_EQ(mapNode()->y, c.y);
    EXPECT_EQ(engine::input().dragged(), nullptr);
  }
}

TEST(Maps, DragOfMoreThanFiftyUnitsSuppressesTheTapAndFiftyDoesNot) {
  for (auto [distance, opens] : {std::pair{50.0, true}, std::pair{51.0, false}}) {
    SCOPED_TRACE(distance);
    GameSession g;
    toMap(g, 1);
    g.steps(2);
    dragMap(g, onButton(3), -distance, 0);
    EXPECT_EQ(g.shell().selectedStage(), opens ? "3" : "");
    if (!opens) {
      // The next plain tap is judged on its own press.
      g.ok("tap map_screen.map.stage_4");
      EXPECT_EQ(g.shell().selectedStage(), "4");
    }
  }
}

TEST(Maps, TapsDoNothingBeforeTheMapStarts) {
  {
    GameSession g;
    toMap(g, 3);
    g.ok("tap map_screen.map.stage_31");  // still in the 10 ms wait
    EXPECT_EQ(g.shell().selectedStage(), "");
    EXPECT_EQ(g.screen(), "map_3");
    g.steps(1);
    g.ok("tap map_screen.map.stage_31");
    EXPECT_EQ(g.shell().selectedStage(), "31");
  }
  {
    SavedRecord saved(range(0, 9));
    GameSession g(saved.dir.path(), "x86");
    toMap(g, 1);
    g.steps(30);  // scrolling
    const double x = mapNode()->x;
    g.ok("tap map_screen.map.stage_10");
    dragMap(g, {600, 700}, -200, 0);
    EXPECT_EQ(g.shell().selectedStage(), "");
    EXPECT_LT(mapNode()->x, x);  // the scroll went on, not the drag
    EXPECT_GT(mapNode()->x, x - 200);
  }
}

TEST(Maps, BackKeyDuringTheWaitTheScrollOrADragLeavesWithoutStarting) {
  // 0: in the wait; 30: mid-scroll; -1: mid-drag on a started map.
  for (int when : {0, 30, -1}) {
    SCOPED_TRACE(when);
    SavedRecord saved(when < 0 ? std::vector<int>{} : range(0, 9));
    GameSession g(saved.dir.path(), "x86");
    toMap(g, 1);
    if (when < 0) {
      g.steps(2);
      dragMap(g, {600, 700}, -100, 0, false);
      ASSERT_NE(engine::input().dragged(), nullptr);
    } else {
      g.steps(when);
    }
    g.ok("key back");
    EXPECT_EQ(g.screen(), "menu");
    EXPECT_EQ(engine::input().dragged(), nullptr);
    g.steps(150);
    engine::input().pointerUp(500, 700);
    g.steps(2);
    EXPECT_EQ(g.screen(), "menu");
    EXPECT_EQ(g.mode(), "menu");
    if (when >= 0) {
      EXPECT_FALSE(markerPlaced(g));
    }
  }
}

TEST(Maps, CullingHidesButtonsOutsideTheirBandOnlyWhileDragging) {
  struct Case {
    int map, id;
    double at;  // where the button's edge is brought on screen
    bool shown;
  };
  const Case cases[] = {{1, 0, -150, false}, {1, 0, -149, true},  {1, 8, 1380, false}, {1, 8, 1379, true},
                        {2, 15, -150, false}, {2, 15, -149, true}, {2, 25, 800, false}, {2, 25, 799, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.map << " stage " << c.id << " at " << c.at);
    GameSession g;
    toMap(g, c.map);
    g.steps(2);
    const bool horizontal = c.map == 1;
    auto b = button(c.id);
    const double move = c.at - (horizontal ? b->x : b->y);
    dragMap(g, {600, 700}, horizontal ? move : 0, horizontal ? 0 : move, false);
    ASSERT_DOUBLE_EQ(horizontal ? mapNode()->x : mapNode()->y, move);
    EXPECT_EQ(b->visible, c.shown);
    engine::input().pointerUp(600 + (horizontal ? move : 0), 700 + (horizontal ? 0 : move));
    // Released: the map is moved back by code, yet the buttons keep their state.
    mapNode()->x = mapNode()->y = 0;
    g.steps(2);
    EXPECT_EQ(b->visible, c.shown);
  }
}
