// The shell's "who plays" screen: the children's cards, and the steps that
// add one (a face, then a name).

#include <algorithm>
#include <map>

#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "kit/teclado_letras.h"
#include "kit/teclado_num.h"
#include "shell/app_shell.h"

namespace sumaventura {

namespace {

// Cards of 180 with their names under them: five to a row at most, one row
// in the middle of the screen or two.
constexpr double kCardPitch = 230, kFacePitch = 210;
constexpr int kPerRow = 5;
constexpr double kOneRowY = 380, kTwoRowsY[] = {250, 530};
// A face of 120 on a card of 180.
constexpr double kAvatarScale = 1.2;
// The keyboard under the name's box, centred.
constexpr double kKeyboardX = (1366 - TecladoLetras::kWidth) / 2, kKeyboardY = 425;
constexpr engine::Point kNewFace{290, 200};

const std::map<std::string, std::string> kTitles = {
    {"list", "¿Quién juega?"}, {"faces", "Elige tu cara"}, {"name", "Escribe tu nombre"}};

// The centre of item i of n, the rows centred and each filled in turn.
engine::Point cell(int i, int n, double pitch, int perRow) {
  const int rows = n > perRow ? 2 : 1;
  const int first = (n + rows - 1) / rows;
  const int row = i < first ? 0 : 1;
  const int inRow = row == 0 ? first : n - first;
  const int col = row == 0 ? i : i - first;
  return {1366 / 2.0 + (col - (inRow - 1) / 2.0) * pitch, rows == 1 ? kOneRowY : kTwoRowsY[row]};
}

}  // namespace

// A first start plays at once: one child, named after their face, whom
// the options' "who plays" lets others join.
void AppShell::choosePlayerAtStart() {
  if (profiles_->list().empty()) profiles_->add("", avatars()[0]);
  if (profiles_->list().size() == 1) profiles_->choose(profiles_->list()[0].id);
}

bool AppShell::removePlayer(const std::string& id) {
  const bool playing = profiles_->current() && profiles_->current()->id == id;
  if (!profiles_->remove(id)) return false;
  if (playing) {
    choosePlayerAtStart();
    readRecord();
  }
  return true;
}

void AppShell::goPlayers() {
  afterPlayers_ = "menu";
  show("players");
}

void AppShell::enterPlayers() {
  backButton_mode = "players";
  showPlayersStep(profiles_->list().empty() ? "faces" : "list");
}

void AppShell::leavePlayers() {
  if (playersPanel_ && playersPanel_->parent() == this) removeChild(playersPanel_.get());
  playersPanel_.reset();
  playersStep_.clear();
}

void AppShell::showPlayersStep(const std::string& step) {
  leavePlayers();
  screenConns_.clear();
  playersStep_ = step;
  auto screen = find("players_screen");
  playersPanel_ = std::make_shared<engine::Container>();
  playersPanel_->name = "players_panel";
  addChildAt(playersPanel_, screen && screen->parent() == this ? getChildIndex(screen.get()) + 1 : numChildren());
  if (auto title = findAs<engine::TextField>("txt_title")) title->setText(kTitles.at(step));
  for (const char* part : {"name_box", "player_hint", "player_name"})
    if (auto node = find(part)) node->visible = step == "name";

  auto card = [this](const std::string& symbol, const std::string& name, const std::string& avatar,
                     const std::string& label, engine::Point at) {
    auto c = engine::library().createAs<engine::Container>(symbol);
    if (!c) return c;
    c->name = name;
    c->x = at.x;
    c->y = at.y;
    if (auto slot = c->getChild<engine::Container>("avatar"); slot && !avatar.empty())
      putAvatar(*slot, avatar, kAvatarScale);
    if (auto txt = c->getChild<engine::TextField>("name_txt"); txt && !label.empty()) {
      txt->setText(label);
      txt->shrinkToFit(kLeastText);
    }
    playersPanel_->addChild(c);
    return c;
  };

  if (step == "list") {
    const auto& list = profiles_->list();
    const bool room = list.size() < Profiles::kMaxProfiles;
    const int n = static_cast<int>(list.size()) + (room ? 1 : 0);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      const Profile p = list[i];
      if (auto c = card("PlayerCard", "player_" + p.id, p.avatar, p.name, cell(i, n, kCardPitch, kPerRow)))
        screenConns_ += c->on(engine::kClick, [this, id = p.id] { choosePlayer(id); });
    }
    if (room)
      if (auto c = card("PlayerAdd", "player_add", "", "", cell(n - 1, n, kCardPitch, kPerRow)))
        screenConns_ += c->on(engine::kClick, [this] { addPlayer(); });
  } else if (step == "faces") {
    const auto& faces = avatars();
    const int n = static_cast<int>(faces.size());
    for (int i = 0; i < n; ++i)
      if (auto c = card("PlayerCard", "face_" + faces[i], faces[i], avatarName(faces[i]), cell(i, n, kFacePitch, n)))
        screenConns_ += c->on(engine::kClick, [this, face = faces[i]] { chooseFace(face); });
  } else {
    if (auto c = card("PlayerCard", "new_face", newFace_, "", kNewFace)) c->mouseEnabled = c->mouseChildren = false;
    auto name = findAs<engine::TextField>("player_name");
    auto hint = findAs<engine::TextField>("player_hint");
    if (name) name->setText("");
    if (hint) hint->setText(avatarName(newFace_));
    auto keyboard = std::make_shared<TecladoLetras>(name, Profiles::kMaxNameLength);
    keyboard->x = kKeyboardX;
    keyboard->y = kKeyboardY;
    playersPanel_->addChild(keyboard);
    // The face's name shows, greyed, until the child types one.
    screenConns_ += keyboard->on(kChange, [name = std::weak_ptr(name), hint = std::weak_ptr(hint)] {
      auto n = name.lock();
      auto h = hint.lock();
      if (n && h) h->visible = n->text().empty();
    });
    screenConns_ += keyboard->on(kSubmit, [this] { submitName(); });
    engine::input().setFocus(keyboard);
  }
}

void AppShell::addPlayer() { showPlayersStep("faces"); }

void AppShell::chooseFace(const std::string& avatar) {
  newFace_ = avatar;
  showPlayersStep("name");
}

void AppShell::submitName() {
  auto name = findAs<engine::TextField>("player_name");
  auto added = profiles_->add(name ? name->text() : "", newFace_);
  if (!added) {
    showPlayersStep("list");
    return;
  }
  choosePlayer(added->id);
}

void AppShell::choosePlayer(const std::string& id) {
  if (!profiles_->choose(id)) return;
  // The record now read is that child's, with their voice and volume.
  readRecord();
  leavePlayers();
  show(afterPlayers_ == "menu" ? "menu" : "intro");
}

}  // namespace sumaventura
