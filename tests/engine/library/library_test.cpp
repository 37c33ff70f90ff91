#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/audio.h"
#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/library/library.h"
#include "engine/timeline/clip.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// The fixture set in tests/data/assets: Boat, Wave, Square, Porthole, the
// pictures Star and Dot, the sound Tick, and Broken* assets with one kind
// of damage each.
class LibraryTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    library().open(std::filesystem::path(SV_TEST_DATA) / "assets");
  }
  static ClipPtr boatOnStage() {
    auto boat = library().createAs<Clip>("Boat");
    stage().addChild(boat);
    return boat;
  }
};

// Linked to the symbol "Square": its art comes from clips/Square.yaml.
class Square : public Clip {
 public:
  Square() : Clip(library().timeline("Square")) {
    if (auto label = getChild<TextField>("label")) label->setText("7");
  }
};

std::vector<std::string> childNames(const Container& c) {
  std::vector<std::string> out;
  for (auto& child : c.children()) out.push_back(child->name);
  return out;
}

TEST_F(LibraryTest, ClipBuildsItsNamedChildrenWithTheirPropertiesOnFrameOne) {
  auto boat = library().createAs<Clip>("Boat");
  ASSERT_TRUE(boat);
  EXPECT_EQ(boat->totalFrames(), 12);
  EXPECT_EQ(childNames(*boat), (std::vector<std::string>{"sea", "hull", "sailor", "crate"}));

  auto sea = boat->getChild<Shape>("sea");
  ASSERT_TRUE(sea);
  EXPECT_EQ(sea->rect.x, -100);
  EXPECT_EQ(sea->rect.width, 200);
  EXPECT_EQ(sea->rect.height, 40);
  EXPECT_EQ(sea->color, 0x4FA3E0u);
  EXPECT_EQ(sea->fillAlpha, 0.5);
  EXPECT_EQ(sea->radius, 12);

  auto hull = boat->getChild<Picture>("hull");
  ASSERT_TRUE(hull);
  EXPECT_EQ(hull->asset().name, "Star");
  EXPECT_EQ(hull->asset().width, 120);
  EXPECT_EQ(hull->asset().height, 80);  // "80px"
  EXPECT_EQ(hull->asset().originX, 60);
  EXPECT_EQ(hull->asset().originY, 40);
  EXPECT_EQ(hull->x, 10);
  EXPECT_EQ(hull->y, 20);
  EXPECT_EQ(hull->scaleX, 0.5);  // from scale
  EXPECT_EQ(hull->scaleY, 2);    // scaleY wins over scale
  EXPECT_EQ(hull->rotation, 15);
  EXPECT_EQ(hull->alpha, 0.75);
  EXPECT_FALSE(hull->mouseEnabled);
  EXPECT_FALSE(hull->mouseChildren);
  GlowFilter glow;
  glow.color = 0x5CCAE0;
  glow.blurX = glow.blurY = 8;
  glow.strength = 3;
  BlurFilter blur;
  blur.blurX = 2;
  EXPECT_EQ(hull->filters, (FilterList{glow, blur}));

  auto sailor = boat->getChildByName("sailor");
  ASSERT_TRUE(sailor);
  EXPECT_EQ(sailor->x, 0);
  EXPECT_EQ(sailor->y, 5);  // static y under keys that leave it out
  EXPECT_FALSE(boat->getChildByName("crate")->visible);

  // A picture's timeline: one frame holding the picture.
  auto def = library().timeline("Star");
  EXPECT_EQ(def->totalFrames, 1);
  auto star = std::make_shared<Clip>(def);
  ASSERT_EQ(star->numChildren(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<Picture>(star->getChildAt(0))->assetPtr(), library().picture("Star"));
  EXPECT_EQ(library().timeline("Star"), def);  // cached
}

TEST_F(LibraryTest, ChildrenFollowTheirSpansAndTweenedKeysInterpolate) {
  auto boat = boatOnStage();
  auto sailor = boat->getChildByName("sailor");
  steps(2);  // frame 2 of the linear tween 0 → 100 over frames 1–5
  EXPECT_DOUBLE_EQ(sailor->x, 25);
  EXPECT_FALSE(boat->getChildByName("flag"));
  steps(2);  // frame 4: the flag joins, stacked between sailor and crate
  EXPECT_EQ(childNames(*boat), (std::vector<std::string>{"sea", "hull", "sailor", "flag", "crate"}));
  steps(3);  // frame 7: quadOut 100 → 200 over frames 5–10; alpha eases from 1 to 0.5
  EXPECT_DOUBLE_EQ(sailor->x, 100 + 100 * ease(Ease::QuadOut, 2.0 / 5));
  EXPECT_DOUBLE_EQ(sailor->alpha, 1 - 0.5 * ease(Ease::QuadOut, 2.0 / 5));
  EXPECT_EQ(sailor->y, 5);
  steps(2);  // frame 9: past the flag's last frame
  EXPECT_FALSE(boat->getChildByName("flag"));
  steps(1);
  EXPECT_EQ(boat->currentFrame(), 10);
  EXPECT_EQ(boat->getChildByName("sailor"), sailor);  // one instance over its span
  EXPECT_EQ(sailor->x, 200);
  EXPECT_EQ(sailor->alpha, 0.5);
}

TEST_F(LibraryTest, LabelsAndFrameCommandsDriveTheClip) {
  auto boat = boatOnStage();
  EXPECT_EQ(boat->frameOf("moored"), 10);
  steps(20);  // "stop" on frame 10 holds it there
  EXPECT_EQ(boat->currentFrame(), 10);
  EXPECT_EQ(boat->currentLabel(), "moored");
  EXPECT_FALSE(boat->isPlaying());
  boat->gotoAndPlay(11);
  steps(1);  // frame 12 says gotoAndPlay "sail"
  EXPECT_EQ(boat->currentFrame(), 1);
  EXPECT_TRUE(boat->isPlaying());
  steps(1);
  EXPECT_EQ(boat->currentFrame(), 2);
}

TEST_F(LibraryTest, NestedClipsPlayTheirOwnTimelines) {
  auto boat = boatOnStage();
  steps(4);
  auto flag = boat->getChild<Clip>("flag");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->timeline().symbol, "Wave");
  EXPECT_EQ(flag->totalFrames(), 2);  // from its last key
  auto crest = flag->getChild<Picture>("crest");
  ASSERT_TRUE(crest);
  EXPECT_EQ(crest->asset().name, "Dot");
  EXPECT_EQ(crest->asset().width, 24);
  steps(2);  // the flag's first advance runs its frame 1; the next reaches 2
  EXPECT_EQ(flag->currentFrame(), 2);
  EXPECT_EQ(crest->y, 4);
  steps(1);
  EXPECT_EQ(crest->y, 0);
}

TEST_F(LibraryTest, RegisteredClassIsWhatCreateGivesAndBuildsItsArt) {
  library().registerClass("Square", [] { return std::make_shared<Square>(); });
  EXPECT_TRUE(library().has("Square"));
  auto square = library().createAs<Square>("Square");
  ASSERT_TRUE(square);
  auto fill = square->getChild<Shape>("fill");
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->rect.width, 90);
  EXPECT_EQ(square->getChild<TextField>("label")->text(), "7");  // its own wiring ran
  // A clip that names the symbol gets the class too.
  auto boat = library().createAs<Clip>("Boat");
  EXPECT_TRUE(boat->getChild<Square>("crate"));
}

// The behaviour "Waving": it reads how often it waves from its clip's params.
class Waving : public Clip {
 public:
  explicit Waving(std::shared_ptr<const TimelineDef> def) : Clip(def), every(def->numberParam("every").value_or(0)) {}
  double every;
};

TEST_F(LibraryTest, ClassKeyBuildsTheClipWithItsBehaviourAndASymbolsOwnClassWins) {
  // A library of its own, so that its registrations end with the test.
  Library lib;
  lib.open(std::filesystem::path(SV_TEST_DATA) / "assets");
  lib.registerBehaviour("Waving", [](std::shared_ptr<const TimelineDef> def) { return std::make_shared<Waving>(def); });
  EXPECT_TRUE(lib.hasBehaviour("Waving"));
  EXPECT_FALSE(lib.hasBehaviour("Nobody"));
  auto flag = lib.createAs<Waving>("Flag");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->every, 3);
  EXPECT_TRUE(flag->getChild<Shape>("cloth"));  // its art is built as for any clip
  EXPECT_EQ(flag->timeline().params.at("colour"), "red");
  EXPECT_FALSE(flag->timeline().numberParam("colour"));
  EXPECT_FALSE(flag->timeline().numberParam("absent"));

  // An unregistered behaviour: a plain clip, still holding its children,
  // and one message however often it is built.
  testing_support::LogCapture log;
  auto pennant = lib.createAs<Clip>("Pennant");
  lib.create("Pennant");
  ASSERT_TRUE(pennant);
  EXPECT_TRUE(pennant->getChild<Waving>("flag"));  // a child naming Flag gets the behaviour
  EXPECT_EQ(log.count(LogLevel::Warning, "library: Pennant: no behaviour \"Nobody\""), 1) << log.text();
  EXPECT_EQ(log.count("Nobody"), 1) << log.text();

  lib.registerClass("Flag", [] { return std::make_shared<Clip>(); });
  EXPECT_FALSE(lib.createAs<Waving>("Flag"));
}

TEST_F(LibraryTest, TextFieldsTakeTheirTextBoxAndFormat) {
  auto clip = std::make_shared<Clip>(library().timeline("Square"));
  auto label = clip->getChild<TextField>("label");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "¿Cuánto?");
  EXPECT_EQ(label->box().x, 4);
  EXPECT_EQ(label->box().y, 8);
  EXPECT_EQ(label->box().width, 82);
  EXPECT_EQ(label->box().height, 70);
  TextFormat f;
  f.font = "Andika";
  f.size = 60;
  f.color = 0xEE6352;
  f.bold = true;
  f.align = Align::Center;
  f.leading = 3;
  f.outline = 2.5;
  f.outlineColor = 0x2B2D42;
  EXPECT_EQ(label->format(), f);
  EXPECT_TRUE(label->multiline);
  EXPECT_TRUE(label->wordWrap);
  EXPECT_EQ(label->autoSize(), AutoSize::None);

  // `text:` alone: an empty field in the default format, for code to fill.
  auto hint = clip->getChild<TextField>("hint");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->text(), "");
  EXPECT_EQ(hint->format(), TextFormat{});
  EXPECT_EQ(hint->format().font, "Barmeno");
  EXPECT_FALSE(hint->multiline);
}

TEST_F(LibraryTest, MissingSymbolGivesAnEmptyClipNamedAfterItAndIsListedOnce) {
  auto node = library().create("Nowhere");
  auto clip = std::dynamic_pointer_cast<Clip>(node);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Nowhere");
  EXPECT_EQ(clip->numChildren(), 0);
  EXPECT_FALSE(library().has("Nowhere"));
  EXPECT_FALSE(library().picture("Nowhere"));
  EXPECT_TRUE(library().timeline("Nowhere")->tracks.empty());
  // A child naming it gets the same stand-in.
  auto ref = library().createAs<Clip>("BrokenRef");
  ASSERT_EQ(ref->numChildren(), 1);
  EXPECT_EQ(ref->getChildAt(0)->name, "Nowhere");
  EXPECT_EQ(library().missing(), std::vector<std::string>{"Nowhere"});
}

TEST_F(LibraryTest, MaskPairsEachChildWithItsOwnSiblingInEveryInstance) {
  auto a = library().createAs<Clip>("Porthole"), b = library().createAs<Clip>("Porthole");
  stage().addChild(a);
  stage().addChild(b);
  auto expectMasked = [](const Clip& c, const std::string& target, const std::string& mask) {
    auto t = c.getChildByName(target), m = c.getChildByName(mask);
    ASSERT_TRUE(t && m) << target;
    EXPECT_EQ(t->mask(), m) << target;
    EXPECT_TRUE(m->isMask()) << mask;
  };
  for (auto* c : {a.get(), b.get()}) expectMasked(*c, "badge", "ring");
  steps(2);  // frame 2: hole and view arrive, mask first
  for (auto* c : {a.get(), b.get()}) expectMasked(*c, "view", "hole");
  auto firstHole = a->getChildByName("hole");
  steps(4);  // frames 3, 4, 1 and 2 again: both rebuilt
  EXPECT_NE(a->getChildByName("hole"), firstHole);
  for (auto* c : {a.get(), b.get()}) {
    expectMasked(*c, "view", "hole");
    expectMasked(*c, "badge", "ring");
  }
}

TEST_F(LibraryTest, SoundsReachTheAudioBackendsByName) {
  auto bytes = library().sound("Tick");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 1644u);
  EXPECT_NEAR(audio().duration("Tick"), 0.1, 1e-3);  // 800 samples at 8 kHz
  EXPECT_EQ(audio().duration("Nowhere"), 0);
}

TEST_F(LibraryTest, BrokenAssetsAreReportedByNameAndTheRestStillLoads) {
  std::set<std::string> broken;
  std::string keysMessage;
  for (const auto& m : library().validateAll()) {
    std::string symbol = m.substr(0, m.find_first_of(" :"));
    broken.insert(symbol);
    if (symbol == "BrokenKeys") keysMessage = m;
  }
  EXPECT_EQ(broken, (std::set<std::string>{"BrokenCut", "BrokenKeys", "BrokenLoopA", "BrokenLoopB", "BrokenNoise",
                                           "BrokenRef", "BrokenSizeless", "BrokenSyntax"}));
  // Each fault names its key or value.
  for (const char* fault : {"\"colour\"", "\"far\"", "(quote it", "no label \"nowhere\"", "\"jump\"",
                            "end: frame 9 is past", "keys: frame 5 lies outside", "mask: \"ok\"", "\"bouncy\""})
    EXPECT_NE(keysMessage.find(fault), std::string::npos) << fault << " in\n" << keysMessage;

  auto keys = library().createAs<Clip>("BrokenKeys");
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->totalFrames(), 6);
  ASSERT_TRUE(keys->getChildByName("ok"));
  EXPECT_EQ(keys->getChildByName("ok")->x, 3);
  EXPECT_TRUE(keys->getChild<Shape>("plain"));  // a bad colour keeps the default
  EXPECT_FALSE(keys->getChildByName("ok")->isMask());

  EXPECT_EQ(library().createAs<Clip>("BrokenSyntax")->numChildren(), 0);
  EXPECT_FALSE(library().picture("BrokenCut"));
  EXPECT_EQ(library().create("BrokenCut")->name, "BrokenCut");
  EXPECT_TRUE(library().picture("Dot"));  // the prolog before <svg> is skipped
  // A loop of clips ends in a stand-in rather than recursing.
  auto loop = library().createAs<Clip>("BrokenLoopA");
  auto inner = std::dynamic_pointer_cast<Clip>(loop->getChildAt(0));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->getChildByName("back")->name, "back");
  EXPECT_EQ(std::dynamic_pointer_cast<Clip>(inner->getChildByName("back"))->numChildren(), 0);
  EXPECT_TRUE(library().missing().empty());
}

}  // namespace
