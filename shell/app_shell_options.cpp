// The shell's options, statistics and per-map statistics screens.

#include <charconv>
#include <string>

#include "engine/display/shape.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/time/tween.h"
#include "kit/gira.h"
#include "shell/app_shell.h"
#include "shell/volume_control.h"

namespace sumaventura {

namespace {

// The per-map statistics: the first block's place, the block width (also
// one scroll step) and the window through which the row shows.
constexpr double kFirstBlockX = 172, kBlockY = 138, kBlockStep = 125;
constexpr int kVisibleBlocks = 8;
// The width is 8 * 125 - 2 = 998, so the window runs from x 208 to 1206, two pixels short of eight
// whole steps.
constexpr engine::Rect kStatsWindow{208, 138, kBlockStep * kVisibleBlocks - 2, 520};
// Seven steps to the right bring a fifteenth block into the window.
constexpr double kScrollLimit = -kBlockStep * (kVisibleBlocks - 1);
constexpr double kScrollSeconds = 0.3;

// goStatBlock cuts this prefix off by its length to read the map's number, so button names must be
// built from it, as enterStats does.
constexpr std::string_view kStatButton = "stats_btn_";
const std::string kStageBlock = "stat_block_";

// A node named `name` inside root (root itself excluded), depth first.
engine::NodePtr descendant(const engine::Node& root, const std::string& name) {
  auto* c = dynamic_cast<const engine::Container*>(&root);
  if (!c) return nullptr;
  for (auto& child : c->children()) {
    // A child's own name is tested before its descendants, but an earlier sibling's whole branch
    // is searched before a later sibling.
    if (child->name == name) return child;
    if (auto found = descendant(*child, name)) return found;
  }
  return nullptr;
}

// A missing field, or a node of that name that is not a text field, only logs a warning, so the
// rest of the screen still gets filled.
void setText(const engine::Node& root, const std::string& field, const std::string& text) {
  if (auto tf = std::dynamic_pointer_cast<engine::TextField>(descendant(root, field))) tf->setText(text);
  else engine::logWarning("shell", "\"" + root.name + "\" has no text field \"" + field + "\"");
}

}  // namespace

// ---- Options ----

void AppShell::enterOptions() {
  backButton_mode = "options";
  onTap("reset_btn", [this] { showConfirmRestart(); });
  onTap("stats_btn", [this] { goStats(); });
  onTap("btn_yes", [this] { clearSavegame(); });
  onTap("btn_no", [this] { hideConfirmRestart(); });
  onTap("players_btn", [this] { goPlayers(); });
  if (auto volume = findAs<VolumeControl>("volume_control")) volume->init(*music_);
  else engine::logWarning("shell", "the options screen has no volume control");
  // Closed on every entry, so a question left open on an earlier visit does not come back.
  hideConfirmRestart();
}

void AppShell::showConfirmRestart() {
  if (auto box = find("confirm_restart")) box->visible = true;
}

void AppShell::hideConfirmRestart() {
  if (auto box = find("confirm_restart")) box->visible = false;
}

void AppShell::goStats() { show("stats"); }

// ---- Statistics ----

int AppShell::getBlockPercent(int m) const {
  // The range is tested before m indexes the stage layout.
  if (m < 0 || m >= kMapCount) return 0;
  const int stages = progress_->stats().stageLayout()[m];
  if (stages <= 0) return 0;
  // Held as doubles so that the divisions below keep their fractions.
  const double perfect = progress_->getStagesPerfect(m), passed = progress_->getStagesPassed(m);
  // Perfect and passed stages each give up to 50 points, rounded apart. With 7 stages, 2 perfect
  // and 3 passed, that is 14.29 -> 14 plus 21.43 -> 21, so 35, where rounding the sum would give
  // 36.
  return static_cast<int>(engine::roundHalfUp(perfect / stages * 50) + engine::roundHalfUp(passed / stages * 50));
}

void AppShell::enterStats() {
  backButton_mode = "stats";
  if (auto screen = find("stats_screen"); screen && profiles_->current())
    setText(*screen, "txt_title", "Estadísticas de " + profiles_->current()->name);
  for (int m = 0; m < kMapCount; ++m) {
    const std::string block = "stats_block_" + std::to_string(m);
    if (auto node = find(block)) {
      setText(*node, "percent_txt", std::to_string(getBlockPercent(m)) + "%");
      setText(*node, "medal_txt", "x " + std::to_string(progress_->getStagesPerfect(m)));
      setText(*node, "pass_txt", "x " + std::to_string(progress_->getStagesPassed(m)));
      setText(*node, "bad_txt", "x " + std::to_string(progress_->getStagesPending(m)));
    } else {
      engine::logWarning("shell", "the statistics screen has no \"" + block + "\"");
    }
    const std::string button = std::string(kStatButton) + std::to_string(m);
    // The name is captured by value because the handler runs long after this loop's string is
    // gone.
    onTap(button, [this, button] { goStatBlock(button); });
  }
}

void AppShell::goStatBlock(const std::string& buttonName) {
  if (buttonName.size() <= kStatButton.size()) return;
  int m = -1;
  const char* first = buttonName.data() + kStatButton.size();
  const char* last = buttonName.data() + buttonName.size();
  auto [end, ec] = std::from_chars(first, last, m);
  // The number must take up the whole rest of the name: "stats_btn_3" gives 3, while
  // "stats_btn_3a" stops early and is ignored.
  if (ec != std::errc() || end != last || m < 0 || m >= kMapCount) return;
  // Set before show, since enterSubstats reads it to pick the heading and the stages.
  selected_stat_block = m;
  show("substats");
}

// ---- Per-map statistics ----

void AppShell::enterSubstats() {
  backButton_mode = "substats";
  leaveSubstats();  // a table left from an earlier entry never doubles the row
  // Frames count from 1 and maps from 0, so map 0 shows frame 1.
  if (auto heading = findAs<engine::Clip>("id_blocks")) heading->gotoAndStop(selected_stat_block + 1);

  // Leaving in mid-scroll disconnects the listener that would clear this flag; without the reset
  // here, scrollStats would refuse every later tap.
  stat_moving = false;
  stats_table = std::make_shared<engine::Container>();
  stats_table->name = "stats_table";
  stats_table->x = 0;
  // Right under the screen's own art, so its edge shades lie over the row.
  auto screen = find("substats_screen");
  const int at = screen && screen->parent() == this ? getChildIndex(screen.get()) : numChildren();
  addChildAt(stats_table, at);
  stats_table_mask = std::make_shared<engine::Shape>(kStatsWindow, 0x000000);
  stats_table_mask->name = "stats_table_mask";
  // The mask is a child of the shell, not of the table, so the window stays still while the row
  // slides behind it.
  addChild(stats_table_mask);
  stats_table->setMask(stats_table_mask);

  const int stages = progress_->stats().stageLayout()[selected_stat_block];
  const bool scrolls = stages > kVisibleBlocks;
  // Has to come after the leaveSubstats call above, which hides this shade.
  if (auto shade = find("stats_left_shadow")) shade->visible = true;
  for (const char* control : {"stats_right_shadow", "btn_stat_left", "btn_stat_right"})
    if (auto node = find(control)) node->visible = scrolls;

  const auto& stats = progress_->stats();
  for (int i = 0; i < stages; ++i) {
    auto block = engine::library().createAs<engine::Clip>("Stat_Block");
    if (!block) break;
    block->name = kStageBlock + std::to_string(i);
    // Block 0 stands at 172 and block 8, the first that needs scrolling, at 172 + 8 * 125 = 1172.
    block->x = kFirstBlockX + kBlockStep * i;
    block->y = kBlockY;
    // The counts are looked up by stage id, not by the stage's place within its map.
    const int id = progress_->getStageId(selected_stat_block, i);
    setText(*block, "txt_num", "#" + std::to_string(i + 1));
    if (auto icon = std::dynamic_pointer_cast<engine::Clip>(descendant(*block, "icon"))) {
      // Perfect is tested first, so a stage with both counts above zero shows as perfect.
      if (stats.perfect(id) > 0) icon->gotoAndStop("perfect");
      else if (stats.completed(id) > 0) icon->gotoAndStop("passed");
      else icon->gotoAndStop("pending");
    }
    setText(*block, "txt_perfect", std::to_string(stats.perfect(id)));
    setText(*block, "txt_passed", std::to_string(stats.completed(id)));
    stats_table->addChild(block);
  }

  onTap("btn_stat_left", [this] { scrollStatsLeft(); });
  onTap("btn_stat_right", [this] { scrollStatsRight(); });
}

// Also run at the start of enterSubstats, so it must work with no table present: each part is
// tested before it is touched.
void AppShell::leaveSubstats() {
  if (auto shade = find("stats_left_shadow")) shade->visible = false;
  // Dropped before the table goes, so a scroll still under way cannot call stoppedMoving
  // afterwards.
  statStep_.disconnect();
  if (stats_table) {
    // Goes from the last child down, because a removal shifts the indices of those after it.
    for (int i = stats_table->numChildren() - 1; i >= 0; --i)
      if (stats_table->getChildAt(i)->name.find(kStageBlock) != std::string::npos) stats_table->removeChildAt(i);
    if (stats_table->parent() == this) removeChild(stats_table.get());
  }
  if (stats_table_mask && stats_table_mask->parent() == this) removeChild(stats_table_mask.get());
  // With the pointer empty, both scroll handlers do nothing.
  stats_table.reset();
  stats_table_mask.reset();
}

void AppShell::scrollStatsRight() {
  // The limit itself is allowed: from -750 a step reaches -875, and the next, to -1000, is
  // refused.
  if (stats_table && stats_table->x - kBlockStep >= kScrollLimit) scrollStats(-kBlockStep);
}

void AppShell::scrollStatsLeft() {
  // The row never goes right of its starting place: at x = 0 a step would give 125, which is
  // refused.
  if (stats_table && stats_table->x + kBlockStep <= 0) scrollStats(kBlockStep);
}

// Callers must have checked that stats_table exists; it is used here without a test.
void AppShell::scrollStats(double dx) {
  // Taps during a motion are dropped, not queued. A second tween would start from a place between
  // two blocks and leave the row out of step with the window.
  if (stat_moving) return;
  const double from = stats_table->x;
  auto tween = engine::Tween::create(stats_table, "x", engine::Ease::StrongOut, from, from + dx, kScrollSeconds);
  stat_moving = true;
  // The connection is kept so that either stoppedMoving or leaveSubstats can end it.
  statStep_ = tween->on(engine::kMotionFinish, [this] { stoppedMoving(); });
}

void AppShell::stoppedMoving() {
  statStep_.disconnect();
  stat_moving = false;
}

void registerOptionsClasses() {
  auto& lib = engine::library();
  lib.registerClass("VolumeControl", [] { return std::make_shared<VolumeControl>(); });
  // The statistics' summary blocks rock slowly while they show.
  for (int m = 1; m <= kMapCount; ++m) {
    // These symbol names count from 1, unlike the instance names "stats_block_0" and up that
    // enterStats looks for.
    std::string block = "StatsBlock_" + std::to_string(m);
    lib.registerClass(block, [block] { return std::make_shared<GiraSuave>(engine::library().timeline(block)); });
  }
}

}  // namespace sumaventura
