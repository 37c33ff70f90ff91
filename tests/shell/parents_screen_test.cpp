// The parents' screen as a grown-up uses it: the children listed with
// their faces and names, one chosen at a time; removing asks first and "No"
// keeps the child; removing the child who plays lets another play; the
// report is written into the documents folder and its place shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "progress/history_log.h"
#include "progress/profiles.h"
#include "progress/progress.h"
#include "shell/app_shell.h"
#include "tests/shell/parents_path.h"
#include "tests/support/game_session.h"

using nlohmann::json;
using sumaventura::Profile;
using testing_support::GameSession;
using testing_support::TempSaveDir;
using testing_support::Documents;
using testing_support::toParents;
namespace fs = std::filesystem;

namespace {

// A save folder with children who have each played: child i finished
// stage i once (perfect), so every record differs. The first child plays.
struct Family {
  TempSaveDir dir;
  explicit Family(std::vector<std::pair<std::string, std::string>> children) {
    sumaventura::Profiles profiles;
    for (size_t i = 0; i < children.size(); ++i) {
      auto child = profiles.add(children[i].first, children[i].second);
      profiles.choose(child->id);
      sumaventura::Progress().setStageCompleted(std::to_string(i), false);
    }
    profiles.choose(profiles.list().front().id);
    dir.reopen();
  }
};

std::vector<std::string> names(GameSession& g) {
  std::vector<std::string> out;
  for (const Profile& p : g.shell().profiles().list()) out.push_back(p.name);
  return out;
}

std::string text(GameSession& g, const std::string& name) { return g.ok("text " + name)["text"]; }

bool visible(GameSession& g, const std::string& name) {
  auto r = g.run("find " + name);
  return r.value("ok", false) && r.value("visible", false);
}

}  // namespace

TEST(ParentsScreen, ListsEveryChildWithFaceAndNameAndShowsTheOneTapped) {
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}, {"María José", "lucy"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  for (int i = 0; i < 3; ++i) {
    const std::string row = "child_row_" + std::to_string(i);
    EXPECT_EQ(text(g, row + ".txt_name"), names(g)[i]);
    EXPECT_EQ(g.ok("find " + row + ".avatar")["width"], 96) << row << " shows its face";
  }
  EXPECT_FALSE(g.run("find child_row_3")["ok"]);
  // The child who plays shows first.
  EXPECT_EQ(text(g, "txt_sel_name"), "Ana");
  EXPECT_TRUE(visible(g, "child_row_0.mark"));
  g.ok("tap child_row_2");
  EXPECT_EQ(text(g, "txt_sel_name"), "María José");
  EXPECT_FALSE(visible(g, "child_row_0.mark"));
  EXPECT_TRUE(visible(g, "child_row_2.mark"));
}

// The longest names a child is likely to have, in the list, the panel and
// the removal's question: each stays in its box, at 28 units or more.
TEST(ParentsScreen, LongNamesStayInTheirBoxesAtAReadableSize) {
  Family family({{"Ana", "lisa"}, {"Maximiliano José", "bart"}, {"Wenceslao Ñúñez", "lucy"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  auto faults = [&g] {
    std::vector<std::string> out;
    const json texts = g.ok("texts")["texts"];
    for (auto& t : texts)
      if (!t["fits"].get<bool>() || t["size"].get<double>() < 28) out.push_back(t.dump());
    return out;
  };
  for (int row : {1, 2, 0}) {
    SCOPED_TRACE(row);
    g.ok("tap child_row_" + std::to_string(row));
    EXPECT_EQ(faults(), std::vector<std::string>{});
    g.ok("tap btn_remove");
    EXPECT_EQ(faults(), std::vector<std::string>{});
    g.ok("tap btn_no");
  }
  // A short name after a long one takes the full size back.
  const json texts = g.ok("texts")["texts"];
  EXPECT_EQ(texts[0]["size"], 42);
  for (auto& t : texts)
    if (t["name"].get<std::string>().ends_with("txt_sel_name")) EXPECT_EQ(t["size"], 40);
}

TEST(ParentsScreen, RemovingAsksFirstAndNoKeepsTheChild) {
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  g.ok("tap child_row_1");
  g.ok("tap btn_remove");
  ASSERT_TRUE(visible(g, "confirm_remove"));
  EXPECT_EQ(text(g, "confirm_remove.txt_question"), "¿Borrar a Luis y todo su progreso?");
  g.ok("tap btn_no");
  EXPECT_FALSE(visible(g, "confirm_remove"));
  EXPECT_EQ(names(g), (std::vector<std::string>{"Ana", "Luis"}));
  EXPECT_TRUE(fs::exists(g.shell().profiles().folderOf("p2") / "savegame.json"));
  // The back key closes the question as "No" does, and only then leaves.
  g.ok("tap btn_remove");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "parents");
  EXPECT_FALSE(visible(g, "confirm_remove"));
  EXPECT_EQ(names(g), (std::vector<std::string>{"Ana", "Luis"}));
  g.ok("key back");
  EXPECT_EQ(g.screen(), "options");
}

TEST(ParentsScreen, YesRemovesTheChildAndTheirFolderAndLeavesTheOthersWhole) {
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}, {"Eva", "lily"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  const json anaRecord = g.ok("record")["record"];
  ASSERT_EQ(anaRecord["stages_completed"][0], 1);
  const fs::path luisFolder = g.shell().profiles().folderOf("p2");
  g.ok("tap child_row_1");
  g.ok("tap btn_remove");
  g.ok("tap btn_yes");
  EXPECT_EQ(names(g), (std::vector<std::string>{"Ana", "Eva"}));
  EXPECT_FALSE(fs::exists(luisFolder));
  EXPECT_EQ(g.screen(), "parents");
  // The list is laid out again, the one who plays chosen.
  EXPECT_EQ(text(g, "child_row_1.txt_name"), "Eva");
  EXPECT_FALSE(g.run("find child_row_2")["ok"]);
  EXPECT_EQ(text(g, "txt_sel_name"), "Ana");
  EXPECT_EQ(g.ok("record")["record"], anaRecord);
  EXPECT_EQ(g.shell().profiles().current()->id, "p1");
}

TEST(ParentsScreen, RemovingTheChildWhoPlaysAmongSeveralAsksWhoPlaysNow) {
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}, {"Eva", "lily"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  ASSERT_EQ(text(g, "txt_sel_name"), "Ana");
  g.ok("tap btn_remove");
  g.ok("tap btn_yes");
  EXPECT_EQ(names(g), (std::vector<std::string>{"Luis", "Eva"}));
  EXPECT_EQ(g.screen(), "players");
  EXPECT_FALSE(g.shell().profiles().current());
  g.ok("tap player_p3");
  EXPECT_EQ(g.screen(), "menu");
  EXPECT_EQ(g.shell().profiles().current()->id, "p3");
  EXPECT_EQ(g.shell().stats().completed(2), 1);
}

TEST(ParentsScreen, RemovingTheOnlyChildStartsAfreshWithANewOne) {
  GameSession g;
  toParents(g);
  const std::string first = g.shell().profiles().list().front().id;
  g.ok("tap btn_remove");
  g.ok("tap btn_yes");
  ASSERT_EQ(g.shell().profiles().list().size(), 1u);
  EXPECT_NE(g.shell().profiles().list().front().id, first);
  EXPECT_EQ(g.shell().profiles().current()->id, g.shell().profiles().list().front().id);
  EXPECT_EQ(g.screen(), "parents");
  EXPECT_EQ(text(g, "child_row_0.txt_name"), g.shell().profiles().list().front().name);
}

TEST(ParentsScreen, RemovingTheChildWhoPlaysLetsTheOneLeftPlayWithTheirOwnRecord) {
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  ASSERT_EQ(text(g, "txt_sel_name"), "Ana");
  g.ok("tap btn_remove");
  g.ok("tap btn_yes");
  EXPECT_EQ(names(g), std::vector<std::string>{"Luis"});
  ASSERT_TRUE(g.shell().profiles().current());
  EXPECT_EQ(g.shell().profiles().current()->id, "p2");
  // Luis finished stage 1, never stage 0.
  EXPECT_EQ(g.shell().stats().completed(0), 0);
  EXPECT_EQ(g.shell().stats().completed(1), 1);
  EXPECT_EQ(text(g, "txt_sel_name"), "Luis");
  // What is saved from now on is Luis's.
  g.ok("key back");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "menu");
  EXPECT_EQ(g.ok("record")["stored"]["stages_completed"][1], 1);
}

TEST(ParentsScreen, RenamingTypesTheNewNameOnTheLetterKeyboard) {
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  g.ok("tap child_row_1");
  g.ok("tap btn_rename");
  ASSERT_TRUE(visible(g, "rename_box"));
  EXPECT_EQ(text(g, "rename_box.txt_title"), "Nuevo nombre de Luis");
  EXPECT_EQ(text(g, "rename_box.name_txt"), "Luis");
  // The back key leaves the old name.
  g.ok("key backspace");
  g.ok("key back");
  EXPECT_FALSE(visible(g, "rename_box"));
  EXPECT_EQ(names(g), (std::vector<std::string>{"Ana", "Luis"}));
  // The keys on screen, then OK.
  g.ok("tap btn_rename");
  for (int i = 0; i < 4; ++i) g.ok("tap teclado_letras.btn_del");
  for (const char* letter : {"N", "Ñ", "O"}) g.ok(std::string("tap teclado_letras.letra_") + letter);
  g.ok("tap teclado_letras.btn_ok");
  EXPECT_FALSE(visible(g, "rename_box"));
  EXPECT_EQ(names(g), (std::vector<std::string>{"Ana", "Nño"}));
  EXPECT_EQ(text(g, "child_row_1.txt_name"), "Nño");
  EXPECT_EQ(text(g, "txt_sel_name"), "Nño");
  // A name left empty takes the face's own.
  g.ok("tap btn_rename");
  for (int i = 0; i < 3; ++i) g.ok("key backspace");
  g.ok("key enter");
  EXPECT_EQ(names(g)[1], sumaventura::avatarName("bart"));
}

TEST(ParentsScreen, TheReportOfOneChildOrOfAllIsWrittenAndItsPlaceShownInReadableLines) {
  Documents docs;
  Family family({{"Ana", "lisa"}, {"Luis", "bart"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  g.ok("tap child_row_1");
  g.ok("tap btn_report");
  ASSERT_TRUE(visible(g, "report_box"));
  EXPECT_EQ(text(g, "report_box.txt_title"), "Informe guardado en:");
  const auto files = docs.files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].starts_with("Informe Luis ") && files[0].ends_with(".csv")) << files[0];
  EXPECT_TRUE(files[1].starts_with("Informe Luis ") && files[1].ends_with(".pdf")) << files[1];
  // The folder broken after its separators, then each file on a line.
  std::string shown = text(g, "report_box.txt_path"), joined;
  for (char c : shown) joined += c == '\n' ? '|' : c;
  std::string folder;
  const auto lastBreak = joined.rfind('|', joined.rfind('|') - 1);
  for (char c : joined.substr(0, lastBreak)) if (c != '|') folder += c;
  EXPECT_EQ(fs::path(folder), docs.folder() / "");
  EXPECT_EQ(joined.substr(lastBreak), "|" + files[1] + "|" + files[0]);
  const json texts = g.ok("texts")["texts"];
  for (auto& t : texts)
    if (t["name"].get<std::string>().find("txt_path") != std::string::npos) {
      EXPECT_TRUE(t["fits"].get<bool>()) << t.dump();
      EXPECT_GE(t["size"].get<double>(), 28);
    }
  g.ok("tap btn_ok");
  EXPECT_FALSE(visible(g, "report_box"));
  g.ok("tap btn_report_all");
  EXPECT_EQ(docs.files().size(), 4u);
  EXPECT_NE(text(g, "report_box.txt_path").find("2 informes"), std::string::npos);
}

TEST(ParentsScreen, ChildrenOfOneNameEachKeepTheirOwnReport) {
  Documents docs;
  Family family({{"Ana", "lisa"}, {"Ana", "bart"}, {"Leo", "bert"}});
  GameSession g(family.dir.path(), "x86");
  toParents(g);
  g.ok("tap btn_report_all");
  std::vector<std::string> pdfs;
  for (const std::string& f : docs.files())
    if (f.ends_with(".pdf")) pdfs.push_back(f.substr(0, f.rfind(' ')));
  EXPECT_EQ(pdfs, (std::vector<std::string>{"Informe Ana 1", "Informe Ana 2", "Informe Leo"}));
  EXPECT_NE(text(g, "report_box.txt_path").find("3 informes"), std::string::npos);
}

TEST(ParentsScreen, AReportThatCannotBeWrittenSaysSo) {
  Documents docs;
  // A folder, not empty, stands where today's report of the first child
  // (named after their face) would go.
  const std::string day = sumaventura::localTimestamp().substr(0, 10);
  fs::create_directories(docs.folder() / ("Informe Bruno " + day + ".pdf") / "x");
  GameSession g;
  toParents(g);
  g.ok("tap btn_report");
  if (sumaventura::localTimestamp().substr(0, 10) != day) GTEST_SKIP() << "the day changed meanwhile";
  EXPECT_EQ(text(g, "report_box.txt_title"), "No se pudo guardar:");
  EXPECT_NE(text(g, "report_box.txt_path").find("Bruno: "), std::string::npos);
  EXPECT_EQ(g.screen(), "parents");
}
