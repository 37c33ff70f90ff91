#pragma once
// Which font files draw the game's texts. The texts name "Barmeno"; it is
// drawn with Andika (Debian package fonts-sil-andika), a literacy font.

#include <string>

namespace engine {

// The installed family that stands for a font name of the game's texts
// ("Barmeno" is Andika; other names are taken as families).
std::string fontFamilyFor(const std::string& gameFont);

// The file of a family's regular or bold face, found through fontconfig.
// fontconfig offers some other family when the asked one is missing, so the
// answer is checked: on a mismatch the result is empty and *error says which
// font is missing and what was offered instead.
std::string findFontFile(const std::string& family, bool bold, std::string* error);

}  // namespace engine
