#pragma once
// The exercise kit on show, laid over the game, so anyone can look at its
// pictures, number drawings, keypads and effects with `snap`.

#include <string>
#include <vector>

namespace drive {

// "pictures", "numbers", "keypads" or "effects"; false for another page.
bool showGallery(const std::string& page);
void hideGallery();
const std::vector<std::string>& galleryPages();

}  // namespace drive
