/*
 * Runs the picture and clip parsers on short inline sources and checks the values or the fault
 * messages they give back. Both report faults as text in their result, but differ in what
 * survives: a broken picture yields no asset and one problem, while a broken clip still yields a
 * definition beside its list of problems. Tables pair a source with a fragment of the expected
 * message, and the last two tests look at what a valid clip keeps.
 */
#include <gtest/gtest.h>

#include "engine/library/clip_format.h"
#include "engine/library/picture_format.h"

using namespace engine;

namespace {

struct PictureCase {
  const char* svg;
  double width, height, originX, originY;  // width 0: broken
  const char* fault;                       // part of the message when broken
};

TEST(PictureFormat, RootAttributesGiveSizeAndOriginOrAFaultNamingTheSymbol) {
  // The good cases cover both quote styles, spaces and "px" around a number, an origin split by a
  // comma or by spaces, and a prefixed root. In the third, the <svg> inside the comment must be
  // skipped: the width is 5, not 1.
  const PictureCase cases[] = {
      {R"(<svg width="10" height="20"></svg>)", 10, 20, 0, 0, ""},
      {R"(<svg width=" 12.5px " height='7px' data-origin="3,4"/>)", 12.5, 7, 3, 4, ""},
      {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\"> -->\n<svg:svg\n  width = \"5\" height=\"6\" "
       "data-origin=\"-1  2.5\"></svg:svg>",
       5, 6, -1, 2.5, ""},
      {R"(<svg height="20"></svg>)", 0, 0, 0, 0, "declares no width"},
      {R"(<svg width="10cm" height="20"></svg>)", 0, 0, 0, 0, "width \"10cm\""},
      {R"(<svg width="0" height="20"></svg>)", 0, 0, 0, 0, "width \"0\""},
      {R"(<svg width="10" height="-2"></svg>)", 0, 0, 0, 0, "height \"-2\""},
      {R"(<svg width="10" height="20" data-origin="5"></svg>)", 0, 0, 0, 0, "data-origin \"5\""},
      {R"(<svg width="10" height="20"><rect/>)", 0, 0, 0, 0, "ends before </svg>"},
      {R"(<svg width="10 height="20"></svg>)", 0, 0, 0, 0, "malformed root"},
      {R"(<html width="10" height="20"></html>)", 0, 0, 0, 0, "not <svg>"},
      {"<!-- never closed <svg width=\"1\" height=\"1\"/>", 0, 0, 0, 0, "no root element"},
      {"", 0, 0, 0, 0, "no root element"},
  };
  for (const auto& c : cases) {
    PictureParse p = parsePicture("Pic", c.svg);
    if (c.width > 0) {
      // Stops here on failure, because the checks below dereference the asset.
      ASSERT_TRUE(p.asset) << c.svg << "\n" << p.problem;
      EXPECT_EQ(p.asset->name, "Pic");
      EXPECT_EQ(p.asset->width, c.width) << c.svg;
      EXPECT_EQ(p.asset->height, c.height) << c.svg;
      EXPECT_EQ(p.asset->originX, c.originX) << c.svg;
      EXPECT_EQ(p.asset->originY, c.originY) << c.svg;
      // The source is kept whole, including a declaration or comment before the root.
      EXPECT_EQ(p.asset->svg, c.svg);
    } else {
      EXPECT_FALSE(p.asset) << c.svg;
      // A match of rfind at position 0 means that the message starts with the symbol's name.
      EXPECT_EQ(p.problem.rfind("Pic: ", 0), 0u) << p.problem;
      EXPECT_NE(p.problem.find(c.fault), std::string::npos) << c.svg << "\n" << p.problem;
    }
  }
}

struct ClipCase {
  const char* yaml;
  const char* fault;  // empty: no fault
};

// Faults that the fixture's broken clips do not show already.
TEST(ClipFormat, EachBadValueIsReportedWithItsLineAndKey) {
  const ClipCase cases[] = {
      {"children:\n  - symbol: Dot\n    first: 2\n    last: 3\n", ""},
      {"frames: 0\n", "Clip (line 1): frames: \"0\" is not a frame number"},
      {"children:\n  - symbol: Dot\n    alpha: 1.5\n", "(line 3): children[0]: alpha: 1.5 is outside 0 to 1"},
      {"children:\n  - symbol: Dot\n    first: 3\n    last: 2\n", "last: 2 comes before first (3)"},
      {"children:\n  - symbol: Dot\n    text: hi\n", "needs exactly one of symbol, text or rect"},
      {"children:\n  - name: me\n    symbol: Clip\n", "children[0] \"me\": symbol: a clip cannot hold itself"},
      {"children:\n  - symbol: Dot\n    box: {width: 3}\n", "box: only text children have it"},
      {"children:\n  - text: hi\n    autoSize: yes\n", "autoSize: expected one of none, left, center, right"},
      {"children:\n  - rect: {width: 10}\n", "rect: needs a width and a height above 0"},
      {"children:\n  - symbol: Dot\n    filters: [{shadow: {}}]\n", "filters[0]: unknown key \"shadow\""},
      {"frames: 3\nchildren:\n  - symbol: Dot\n    first: 4\n", "first: frame 4 is past the clip's last frame (3)"},
      {"commands:\n  2: {goto: 0}\n", "goto: \"0\" is not a frame number"},
      {"children:\n  - symbol: Dot\n    mask: nobody\n", "mask: no other child is named \"nobody\""},
      {"class: [Button]\n", "(line 1): class: expected a name, got a list"},
      {"params: 3\n", "params: expected a map"},
      {"params:\n  hold_at: [1, 2]\n", "(line 2): params: hold_at: expected one value, got a list"},
      {"- a\n- b\n", "expected a map of frames, labels, commands and children, got a list"},
      {"", "got nothing"},
  };
  for (const auto& c : cases) {
    // The lookup returns null for whatever it is asked. The first case names Dot and still expects
    // no problem, so a symbol that cannot be found is not a fault at this level.
    ClipParse p = parseClip("Clip", c.yaml, [](const std::string&) { return nullptr; });
    // The definition must exist even for an empty source, so that a caller can go on with what was
    // readable.
    ASSERT_TRUE(p.def) << c.yaml;
    if (!*c.fault) {
      EXPECT_TRUE(p.problems.empty()) << c.yaml << "\n" << (p.problems.empty() ? "" : p.problems[0]);
      continue;
    }
    // Exactly one message: a bad value must not set off further complaints about the same clip.
    ASSERT_EQ(p.problems.size(), 1u) << c.yaml;
    EXPECT_EQ(p.problems[0].rfind("Clip", 0), 0u) << p.problems[0];
    EXPECT_NE(p.problems[0].find(c.fault), std::string::npos) << c.yaml << "\n" << p.problems[0];
  }
}

TEST(ClipFormat, ClassAndParamsAreKeptForTheBehaviourAndParamsAreNoFrames) {
  ClipParse p = parseClip("Clip", "class: TutorialEarlyButtons\nparams: {buttons_from: 251, hold_at: 351.5, mode: x}\n",
                          [](const std::string&) { return nullptr; });
  EXPECT_TRUE(p.problems.empty());
  EXPECT_EQ(p.def->behaviour, "TutorialEarlyButtons");
  // A parameter is kept as written and turned into a number on request, fractions included; "x" is
  // no number, so the request for mode comes back empty.
  EXPECT_EQ(p.def->numberParam("buttons_from"), 251);
  EXPECT_EQ(p.def->numberParam("hold_at"), 351.5);
  EXPECT_FALSE(p.def->numberParam("mode"));
  // Parameters name frames only for their behaviour: the clip stays one frame long.
  EXPECT_EQ(p.def->totalFrames, 1);
}

TEST(ClipFormat, FramesDeriveFromTheLastOneUsedAndCommandsMayBeLists) {
  ClipParse p = parseClip("Clip",
                          "labels: {a: 2}\n"
                          "commands:\n  3: [play, {goto: a}]\n"
                          "children:\n  - symbol: Dot\n    keys: {7: {x: 1}}\n",
                          [](const std::string&) { return nullptr; });
  EXPECT_TRUE(p.problems.empty());
  // The label uses frame 2, the commands frame 3 and the key frame 7; with no "frames:" given, the
  // highest sets the length.
  EXPECT_EQ(p.def->totalFrames, 7);
  // Both commands of the list are stored under frame 3 and must keep their written order, play
  // before goto.
  ASSERT_EQ(p.def->commands.count(3), 2u);
  auto it = p.def->commands.find(3);
  EXPECT_EQ(it->second.kind, FrameCommand::Play);
  ++it;
  EXPECT_EQ(it->second.kind, FrameCommand::GotoAndStop);
  EXPECT_EQ(it->second.label, "a");
  // The symbol a child names is also listed apart from the definition.
  ASSERT_EQ(p.uses.size(), 1u);
  EXPECT_EQ(p.uses[0].symbol, "Dot");
}

}  // namespace
