// The magazine's paintings: the five gallery pictures and the sleeves of the four tracks.
#pragma once

#include <array>

#include "MagazineArt.h"
#include "Picture.h"

namespace artgen {

constexpr int kGalleryPictures = 5;

// Gallery picture 0-4, 640 x 400: dusk over hills, two ring systems, a city at night, an aurora over
// mountains, a harbour under the moon.
Picture galleryPicture(int which);

// The tracks of the music folder, in their playing order.
struct Track {
    const char* id;     // the stem of the track's pictures
    const char* title;  // as the music page names it
    const char* kind;   // its format and length
};
const std::array<Track, 4>& demoTracks();

// The sleeve of track 0-3, 384 x 400: a painting and the title under it.
Picture sleeve(const Faces& faces, int which);

}  // namespace artgen
