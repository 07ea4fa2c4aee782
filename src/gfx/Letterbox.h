// How the 1024 x 768 document picture sits in a window's drawable area: scaled to fit with its aspect
// ratio kept and centred, with black bars around it. Pure arithmetic, shared by presenting and mouse mapping.
#pragma once

namespace quintora {

// The part of the drawable area (pixels) that shows the picture.
struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest centred rectangle of documentWidth:documentHeight aspect inside outputWidth x outputHeight;
// zero-sized when either area is empty. Equal sizes give the whole output (1:1).
Letterbox fitLetterbox(int outputWidth, int outputHeight, int documentWidth, int documentHeight);

// Maps a drawable-area point into document units through `box`, the inverse of the picture's scaling.
// Points on the bars map outside 0..documentWidth. False, leaving x and y unchanged, when box is empty.
bool letterboxToDocument(const Letterbox& box, int documentWidth, int documentHeight, float pixelX,
                         float pixelY, float& x, float& y);

}  // namespace quintora
