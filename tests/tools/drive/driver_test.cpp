#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/display/stage.h"
#include "engine/display/text_field.h"

#include "tests/support/game_session.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using nlohmann::json;
using testing_support::GameSession;

TEST(Driver, AnswersEveryCommandWithOneJsonObject) {
  GameSession g;
  ASSERT_TRUE(g.waitFor("title"));
  auto names = g.ok("names")["names"];
  ASSERT_FALSE(names.empty());
  bool sawButton = false;
  for (auto& n : names) {
    EXPECT_TRUE(n["box"]["width"].get<double>() > 0) << n.dump();
    if (n["name"] == "shell.title_screen.title_btn") sawButton = true;
  }
  EXPECT_TRUE(sawButton);

  auto f = g.ok("find title_btn");
  EXPECT_TRUE(f["visible"]);
  EXPECT_EQ(f["label"], "up");
  EXPECT_GT(f["width"].get<double>(), 90);
  // A dotted path from the shell, and the topmost visible match.
  EXPECT_EQ(g.ok("find shell.title_btn")["path"], "shell.title_screen.title_btn");
  EXPECT_FALSE(g.ok("text label")["text"].get<std::string>().empty());
  // Every text on the screen with its size there, once the title has faded
  // in: the title button's label among them.
  g.steps(30);
  bool sawLabel = false;
  auto texts = g.ok("texts")["texts"];
  for (auto& t : texts) {
    EXPECT_GT(t["size"].get<double>(), 0) << t.dump();
    EXPECT_FALSE(t["text"].get<std::string>().empty()) << t.dump();
    if (t["name"] == "shell.title_screen.title_btn.label") sawLabel = t["lines"] == 1 && t["fits"] == true;
  }
  EXPECT_TRUE(sawLabel);
  // A field's size on the screen takes its ancestors' scales: a keypad digit is drawn at the keys' 0.643.
  g.ok("gallery keypads");
  g.steps(10);
  double digit = 0;
  texts = g.ok("texts")["texts"];
  for (auto& t : texts)
    if (t["name"] == "gallery.teclado_num.btn_7.numero") digit = t["size"];
  EXPECT_NEAR(digit, 64 * 0.643, 0.01);
  g.ok("gallery off");

  // press and release by name make a tap; the button shows its pressed look between.
  g.ok("press title_btn");
  EXPECT_EQ(g.ok("find title_btn")["label"], "down");
  g.ok("release title_btn");
  EXPECT_EQ(g.screen(), "intro");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "title");
  // A tap at a point of the screen: the middle of the button.
  auto b = g.ok("find title_btn");
  double x = b["x"].get<double>() + b["width"].get<double>() / 2, y = b["y"].get<double>() + b["height"].get<double>() / 2;
  EXPECT_EQ(g.ok("tapxy " + std::to_string(x) + " " + std::to_string(y))["hit"], "shell.title_screen.title_btn");
  EXPECT_EQ(g.screen(), "intro");
  EXPECT_TRUE(g.ok("drag saltar_btn 300 0 5")["ok"]);
  g.ok("deactivate");
  g.ok("activate");
  EXPECT_TRUE(g.ok("events")["events"].is_array());
  EXPECT_TRUE(g.ok("sounds")["sounds"].is_array());
  EXPECT_TRUE(g.ok("record")["record"].is_object());
  for (const char* k : {"enter", "backspace", "0", "9"}) g.ok(std::string("key ") + k);

  auto png = std::filesystem::temp_directory_path() / "sv-driver-test.png";
  g.ok("snap " + png.string());
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  std::filesystem::remove(png);
  EXPECT_TRUE(g.ok("quit")["ok"]);
}

TEST(Driver, BadCommandsAndNamesGetErrorsNotCrashes) {
  GameSession g;
  for (const char* bad : {"", "fly", "step", "step many", "step -3", "tap", "tap no_such_node", "tapxy 1",
                          "tapxy a b", "key home", "find", "text no_such_node", "drag title_btn 1 2",
                          "drag no_such 1 2 3", "snap", "names extra", "texts extra"}) {
    auto r = g.run(bad);
    EXPECT_FALSE(r["ok"]) << bad;
    EXPECT_TRUE(r["error"].is_string()) << bad;
  }
  // A node that exists but is hidden cannot be tapped.
  g.steps(1);
  EXPECT_FALSE(g.run("tap title_btn")["ok"]);  // still loading: no title yet
  EXPECT_TRUE(g.waitFor("title"));
}

// Bytes that are no UTF-8 are echoed replaced, in valid JSON.
TEST(Driver, AnyBytesGetAnErrorInValidJson) {
  drive::Driver driver({1, {}, "x86"});
  for (std::string bytes : {std::string("x\xff"), std::string("tap \xc3"), std::string("key \xed\xa0\x80"),
                            std::string("\xfe\xff step 1"), std::string("text a\0b", 8)}) {
    const auto r = nlohmann::json::parse(driver.answer(bytes));
    EXPECT_FALSE(r["ok"]) << r.dump();
    EXPECT_TRUE(r["error"].is_string());
  }
  EXPECT_TRUE(nlohmann::json::parse(driver.answer("step 1"))["ok"]);
}

// Without the shell's own clips nothing could show: every answer says so.
TEST(Driver, AnEmptyAssetsFolderAnswersWhatIsMissingAndFinishes) {
  testing_support::TempSaveDir assets;
  testing_support::LogCapture log;
  drive::Driver driver({1, {}, "x86", assets.path()});
  EXPECT_TRUE(driver.finished());
  for (const char* c : {"screen", "step 1", "tap title_btn"}) {
    const auto r = driver.command(c);
    EXPECT_FALSE(r["ok"]) << c;
    EXPECT_NE(r["error"].get<std::string>().find("AppShell"), std::string::npos) << r.dump();
  }
  EXPECT_EQ(log.count(engine::LogLevel::Error, "app: cannot start"), 1) << log.text();
}

TEST(Driver, AGameStartedAgainAfterAQuitIsNotStillQuitting) {
  testing_support::TempSaveDir dir;
  {
    GameSession g(dir.path(), "x86");
    ASSERT_TRUE(g.waitFor("title"));
    ASSERT_TRUE(g.ok("key back")["quit"]);
  }
  GameSession again(dir.path(), "x86");
  ASSERT_TRUE(again.waitFor("title"));
  again.ok("tap title_btn");
  EXPECT_FALSE(again.ok("key back")["quit"]);
  EXPECT_EQ(again.screen(), "title");
}

TEST(Driver, StageWalksToItsMapAndTapsItsButtonFromAnyScreen) {
  GameSession g;
  ASSERT_TRUE(g.waitFor("title"));
  // Stage 27 lies on map 2 below the first screen: the walk drags to it.
  auto r = g.ok("stage 27");
  EXPECT_EQ(r["hit"], "shell.map_screen.map.stage_27.num");
  EXPECT_EQ(g.screen(), "game");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "map_2");
  // From the options screen to map 1's last stage, at the map's far right.
  g.ok("key back");
  g.ok("tap btn_p");
  ASSERT_EQ(g.screen(), "options");
  EXPECT_EQ(g.ok("stage 14")["hit"], "shell.map_screen.map.stage_14.num");
  EXPECT_FALSE(g.run("stage 47")["ok"]);
}

TEST(Driver, TextsTellWhetherEachFieldsLinesFitItsBox) {
  GameSession g;
  ASSERT_TRUE(g.waitFor("title"));
  engine::TextFormat format;
  format.size = 30;
  auto field = [&](const std::string& name, double width, double height, bool wrap) {
    auto f = std::make_shared<engine::TextField>("Cuenta los palillos y escribe cuántos hay", format,
                                                 engine::Rect{0, 0, width, height});
    f->name = name;
    f->multiline = f->wordWrap = wrap;
    engine::stage().addChild(f);
  };
  field("one_line_too_long", 200, 60, false);
  field("one_line_fits", 900, 60, false);
  field("wrapped_in_two", 400, 100, true);
  field("wrapped_past_its_box", 200, 100, true);
  std::map<std::string, bool> fits;
  std::map<std::string, int> lines;
  auto texts = g.ok("texts")["texts"];
  for (auto& t : texts) {
    fits[t["name"]] = t["fits"];
    lines[t["name"]] = t["lines"];
  }
  EXPECT_FALSE(fits.at("one_line_too_long"));
  EXPECT_TRUE(fits.at("one_line_fits"));
  EXPECT_EQ(lines.at("wrapped_in_two"), 2);
  EXPECT_TRUE(fits.at("wrapped_in_two"));
  EXPECT_GT(lines.at("wrapped_past_its_box"), 2);
  EXPECT_FALSE(fits.at("wrapped_past_its_box"));
}
