#include "kit/teclado_letras.h"

#include "engine/display/shape.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "kit/effect.h"
#include "kit/teclado_num.h"

namespace sumaventura {

namespace {

// Row by row; the last row ends with delete and OK.
const std::vector<std::vector<std::string>> kRows = {
    {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
    {"M", "N", "Ñ", "O", "P", "Q", "R", "S", "T", "U", "V", "W"},
    {"X", "Y", "Z", "Á", "É", "Í", "Ó", "Ú"}};

// The small letter of a capital of ours: A–Z, and Ñ and the accented
// vowels, whose UTF-8 small forms differ from the capitals' by 0x20 in
// their second byte.
std::string small(const std::string& letter) {
  std::string s = letter;
  if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] + 0x20);
  else if (s.size() == 2 && static_cast<unsigned char>(s[0]) == 0xC3) s[1] = static_cast<char>(s[1] + 0x20);
  return s;
}

}  // namespace

TecladoLetras::TecladoLetras(const engine::TextFieldPtr& target, unsigned maxLength)
    : target(target), maxLength(maxLength) {
  name = "teclado_letras";
  auto add = [this](const std::string& symbol, const std::string& keyName, int row, int column) {
    auto k = engine::library().createAs<engine::Container>(symbol);
    if (!k) return k;
    k->name = keyName;
    k->x = kPitch * (column + 0.5);
    k->y = kPitch * (row + 0.5);
    k->scaleX = k->scaleY = kKeyScale;
    addChild(k);
    taps_ += k->on(engine::kClick, [this, keyName] { key(keyName); });
    return k;
  };
  for (int r = 0; r < static_cast<int>(kRows.size()); ++r)
    for (int c = 0; c < static_cast<int>(kRows[r].size()); ++c)
      if (auto k = add("Tecla", "letra_" + kRows[r][c], r, c))
        if (auto numero = k->getChild<engine::TextField>("numero")) numero->setText(kRows[r][c]);
  // A tablet has no space bar: names of two words need this one. Its sign
  // is drawn: the font's open box is a speck at the key's size.
  if (auto k = add("Tecla", "btn_espacio", 2, kColumns - 4)) {
    constexpr uint32_t kInk = 0x2B2D42;
    const engine::Rect parts[] = {{-34, 10, 68, 11}, {-34, -14, 11, 35}, {23, -14, 11, 35}};
    for (const engine::Rect& part : parts) k->addChild(std::make_shared<engine::Shape>(part, kInk, 1.0, 5));
  }
  add("TeclaDel", "btn_del", 2, kColumns - 3);
  add("TeclaOk", "btn_ok", 2, kColumns - 1);
  keys_ = addEventListener(engine::kKeyDown, [this](engine::Event& e) { hardwareKey(e.keyCode); });
}

void TecladoLetras::key(const std::string& keyName) {
  if (keyName == "btn_del") erase();
  else if (keyName == "btn_ok") submit();
  else if (keyName == "btn_espacio") {
    Effect::create(getChildByName(keyName))->clickEffect(kKeyScale);
    type(" ");
  }
  else type(keyName.substr(6));
}

void TecladoLetras::type(const std::string& letter) {
  auto field = target.lock();
  if (!field || static_cast<unsigned>(field->length()) >= maxLength) return;
  const std::string& text = field->text();
  const bool wordStart = text.empty() || text.back() == ' ';
  if (letter == " ") {
    if (wordStart) return;  // names never start with a blank, nor hold two
    field->appendText(" ");
  } else {
    Effect::create(getChildByName("letra_" + letter))->clickEffect(kKeyScale);
    field->appendText(wordStart ? letter : small(letter));
  }
  dispatchEvent(kChange);
}

void TecladoLetras::erase() {
  auto field = target.lock();
  if (!field || field->text().empty()) return;
  Effect::create(getChildByName("btn_del"))->clickEffect(kKeyScale);
  field->dropLastChar();
  dispatchEvent(kChange);
}

void TecladoLetras::submit() {
  Effect::create(getChildByName("btn_ok"))->clickEffect(kKeyScale);
  dispatchEvent(kSubmit);
}

void TecladoLetras::hardwareKey(int keyCode) {
  if (keyCode >= 'A' && keyCode <= 'Z') type(std::string(1, static_cast<char>(keyCode)));
  else if (keyCode == engine::kKeyEnye) type("Ñ");
  else if (keyCode == engine::kKeySpace) type(" ");
  else if (keyCode == engine::kKeyBackspace) erase();
  else if (keyCode == engine::kKeyEnter) submit();
}

}  // namespace sumaventura
