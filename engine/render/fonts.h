#pragma once
// Which font files draw the texts. A text's font name is a family, unless
// the application has given it as an alias: the game's texts may name a
// font of their own and have it drawn with an installed family.

#include <string>

namespace engine {

// Texts in `name` are drawn with the installed `family`; `package`, when
// given, is where a missing family comes from, for the message.
void setFontAlias(const std::string& name, const std::string& family, const std::string& package = "");

// The installed family that stands for a text's font name.
std::string fontFamilyFor(const std::string& font);

// The file of a family's regular or bold face, found through fontconfig.
// fontconfig offers some other family when the asked one is missing, so the
// answer is checked: on a mismatch the result is empty and *error says which
// font is missing and what was offered instead.
std::string findFontFile(const std::string& family, bool bold, std::string* error);

// Makes the display tree measure texts with these fonts (layoutText).
// Screen::open and resetWorld do it; without a window it measures alike.
void installFontMeasurer();

}  // namespace engine
