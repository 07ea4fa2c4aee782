// The demo magazine's pictures: the cover, the page backgrounds with their furniture, the buttons and
// focus rings, the panels and the little marks of the pages, on one palette and in one type family
// (Liberation Sans, regular and bold).
#pragma once

#include <string>

namespace artgen {

struct Faces {
    std::string regular;
    std::string bold;
};

// Writes every picture of the magazine under `folder` (the data/ folder: data/ui/, data/gallery/ and
// data/music/ below it, the cover and page backgrounds in it). False when one cannot be written.
bool writeMagazineArt(const std::string& folder, const Faces& faces);

}  // namespace artgen
