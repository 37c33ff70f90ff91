// The shell's parents' screen, reached through the grown-ups' gate: every
// child with their face and name, the chosen child's panel (rename, remove,
// report) and the report of every child.

#include <algorithm>

#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "kit/teclado_letras.h"
#include "kit/teclado_num.h"
#include "progress/history_log.h"
#include "report/report.h"
#include "shell/app_shell.h"

namespace sumaventura {

namespace {

// The list: rows of 330 x 120, two to a line, from the top left.
constexpr double kRowX = 40, kRowY = 110, kRowDX = 350, kRowDY = 134;
constexpr int kRowsPerLine = 2;
const std::string kChildRow = "child_row_";
// A face of 120 drawn at 96 in its row, at full size in the panel.
constexpr double kRowAvatarScale = 0.8;
// The rename's keyboard under its box, centred.
constexpr double kKeyboardX = (1366 - TecladoLetras::kWidth) / 2, kKeyboardY = 356;

void setField(const engine::Container& in, const std::string& field, const std::string& text) {
  if (auto tf = in.getChild<engine::TextField>(field)) {
    tf->setText(text);
    tf->shrinkToFit(kLeastText);
  } else {
    engine::logWarning("shell", "\"" + in.name + "\" has no text field \"" + field + "\"");
  }
}

// A field's text set, made to fit, and its box's top moved so that its
// lines stand in the middle of the height the box was given.
void setCentred(engine::TextField& field, const std::string& text, double middle) {
  field.setText(text);
  field.shrinkToFit(kLeastText);
  engine::Rect box = field.box();
  const double height = field.layout().height + 2 * engine::TextField::kGutter;
  box.y = middle - height / 2;
  box.height = height;
  field.setBox(box);
}

// A path broken after its separators into lines no wider than the field,
// since the layout wraps only at spaces; a piece wider than the field keeps
// a line of its own.
std::string pathLines(const std::string& path, const engine::TextField& field) {
  const double width = field.box().width - 2 * engine::TextField::kGutter;
  std::string out, line;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    end = end == std::string::npos ? path.size() : end + 1;
    const std::string piece = path.substr(start, end - start);
    if (!line.empty() && engine::layoutText(line + piece, field.format(), 0).width > width) {
      out += line + "\n";
      line.clear();
    }
    line += piece;
    start = end;
  }
  return out + line;
}

}  // namespace

void putAvatar(engine::Container& slot, const std::string& avatar, double scale) {
  slot.removeChildren();
  if (auto face = engine::library().create(avatar)) {
    face->scaleX = face->scaleY = scale;
    slot.addChild(face);
  }
}

void AppShell::enterParents() {
  backButton_mode = "parents";
  renameKeyboard_.reset();  // the last rename's, on a screen left since
  if (!profiles_->find(parentsChild_)) {
    auto current = profiles_->current();
    parentsChild_ = current ? current->id : profiles_->list().empty() ? "" : profiles_->list().front().id;
  }
  showParentsList();
  onTap("btn_rename", [this] { openRename(); });
  onTap("btn_remove", [this] { askRemoveChosenChild(); });
  onTap("btn_report", [this] { writeReports({parentsChild_}); });
  onTap("btn_report_all", [this] {
    std::vector<std::string> ids;
    for (const Profile& p : profiles_->list()) ids.push_back(p.id);
    writeReports(ids);
  });
  onTap("btn_yes", [this] { removeChosenChild(); });
  onTap("btn_no", [this] { closeParentsBox(); });
  onTap("btn_ok", [this] { closeParentsBox(); });
  closeParentsBox();
}

void AppShell::showParentsList() {
  auto list = findAs<engine::Container>("children_list");
  if (!list) {
    engine::logWarning("shell", "the parents' screen has no children_list");
    return;
  }
  list->removeChildren();
  const auto& children = profiles_->list();
  for (size_t i = 0; i < children.size(); ++i) {
    auto row = engine::library().createAs<engine::Container>("ChildRow");
    if (!row) break;
    const Profile& child = children[i];
    row->name = kChildRow + std::to_string(i);
    row->x = kRowX + kRowDX * static_cast<double>(i % kRowsPerLine);
    row->y = kRowY + kRowDY * static_cast<double>(i / kRowsPerLine);
    row->mouseChildren = false;
    if (auto slot = row->getChild<engine::Container>("avatar")) putAvatar(*slot, child.avatar, kRowAvatarScale);
    if (auto field = row->getChild<engine::TextField>("txt_name")) {
      const engine::Rect box = field->box();
      setCentred(*field, child.name, box.y + box.height / 2);
    }
    if (auto mark = row->getChildByName("mark")) mark->visible = child.id == parentsChild_;
    screenConns_ += row->on(engine::kClick, [this, id = child.id] { chooseParentsChild(id); });
    list->addChild(row);
  }
  const auto chosen = profiles_->find(parentsChild_);
  if (auto slot = findAs<engine::Container>("sel_avatar")) {
    if (chosen) putAvatar(*slot, chosen->avatar, 1);
    else slot->removeChildren();
  }
  if (auto panel = findAs<engine::Container>("parents_screen")) setField(*panel, "txt_sel_name", chosen ? chosen->name : "");
  for (const char* control : {"btn_rename", "btn_remove", "btn_report", "btn_report_all"})
    if (auto node = find(control)) node->visible = chosen.has_value();
}

void AppShell::chooseParentsChild(const std::string& id) {
  if (!profiles_->find(id)) return;
  parentsChild_ = id;
  showParentsList();
}

bool AppShell::closeParentsBox() {
  bool open = false;
  for (const char* box : {"confirm_remove", "report_box", "rename_box"})
    if (auto node = find(box)) {
      open = open || node->visible;
      node->visible = false;
    }
  // The keyboard stays, hidden, until the next rename replaces it: this may
  // run from inside its own OK.
  if (renameKeyboard_ && engine::input().focus() == renameKeyboard_) engine::input().setFocus(nullptr);
  return open;
}

void AppShell::askRemoveChosenChild() {
  auto chosen = profiles_->find(parentsChild_);
  auto box = findAs<engine::Container>("confirm_remove");
  if (!chosen || !box) return;
  setField(*box, "txt_question", "¿Borrar a " + chosen->name + " y todo su progreso?");
  box->visible = true;
}

void AppShell::removeChosenChild() {
  const std::string id = parentsChild_;
  closeParentsBox();
  if (!removePlayer(id)) {
    showParentsList();
    return;
  }
  parentsChild_.clear();
  // Several left and nobody playing: the "who plays" screen asks who.
  if (!profiles_->current()) {
    goPlayers();
    return;
  }
  enterParents();
}

void AppShell::openRename() {
  auto chosen = profiles_->find(parentsChild_);
  auto box = findAs<engine::Container>("rename_box");
  auto field = box ? box->getChild<engine::TextField>("name_txt") : nullptr;
  auto slot = box ? box->getChild<engine::Container>("rename_keys") : nullptr;
  if (!chosen || !field || !slot) {
    engine::logWarning("shell", "the parents' screen lacks its rename box, its name field or its keyboard's place");
    return;
  }
  setField(*box, "txt_title", "Nuevo nombre de " + chosen->name);
  field->setText(chosen->name);
  slot->removeChildren();
  renameKeyboard_ = std::make_shared<TecladoLetras>(field, static_cast<unsigned>(Profiles::kMaxNameLength));
  renameKeyboard_->name = "teclado_letras";
  renameKeyboard_->x = kKeyboardX;
  renameKeyboard_->y = kKeyboardY;
  slot->addChild(renameKeyboard_);
  screenConns_ += renameKeyboard_->on(kSubmit, [this] { submitRename(); });
  engine::input().setFocus(renameKeyboard_);
  box->visible = true;
}

void AppShell::submitRename() {
  auto box = findAs<engine::Container>("rename_box");
  if (auto field = box ? box->getChild<engine::TextField>("name_txt") : nullptr)
    profiles_->rename(parentsChild_, field->text());
  closeParentsBox();
  showParentsList();
}

void AppShell::writeReports(const std::vector<std::string>& ids) {
  auto box = findAs<engine::Container>("report_box");
  auto field = box ? box->getChild<engine::TextField>("txt_path") : nullptr;
  if (!box || !field) {
    engine::logWarning("shell", "the parents' screen has no report box");
    return;
  }
  const std::filesystem::path folder = documentsFolder();
  std::string errors;
  ReportFiles last;
  int written = 0;
  for (const std::string& id : ids) {
    const std::string name = reportName(*profiles_, id);
    if (name.empty()) continue;
    const std::filesystem::path own = profiles_->folderOf(id);
    ReportFiles files = folder.empty() ? ReportFiles{{}, {}, "no se encuentra la carpeta de documentos"}
                                       : writeReport(name, own.empty() ? own : own / kHistoryFile, folder);
    if (files.error.empty()) {
      ++written;
      last = files;
    } else {
      engine::logWarning("shell", "the report of " + id + " was not written: " + files.error);
      errors += name + ": " + files.error + "\n";
    }
  }
  // The folder, then the two files of one child, or how many were written.
  std::string shown = pathLines((folder / "").string(), *field) + "\n";
  if (written == 1) shown += last.pdf.filename().string() + "\n" + last.csv.filename().string();
  else shown += std::to_string(written) + " informes, en PDF y en CSV";
  setField(*box, "txt_title", errors.empty() ? "Informe guardado en:" : "No se pudo guardar:");
  field->setText(errors.empty() ? shown : errors);
  box->visible = true;
}

}  // namespace sumaventura
