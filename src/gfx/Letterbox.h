// How the document picture sits in a window's drawable area: scaled to fit with its aspect ratio kept and
// centred, with black bars around it. Pure arithmetic, shared by presenting and by mapping pointer
// positions in every build; an area of the document's own size is the 1:1 case of the same mapping.
#pragma once

namespace quintora {

class Letterbox {
  public:
    // The largest centred rectangle of documentWidth:documentHeight aspect inside outputWidth x
    // outputHeight (pixels); empty when either area is empty. Equal sizes give the whole output, 1:1.
    Letterbox(int outputWidth, int outputHeight, int documentWidth, int documentHeight);

    // The part of the output (pixels) that shows the picture.
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // True when the picture covers the whole output, leaving no bars to paint.
    bool fillsOutput() const;

    // Maps an output point into document units, the inverse of the picture's scaling; an unscaled
    // picture only moves points, so 1:1 gives them back exactly. Points on the bars map outside
    // 0..documentWidth. False, leaving x and y unchanged, when the picture is empty.
    bool toDocument(float pixelX, float pixelY, float& x, float& y) const;

  private:
    int outputWidth_;
    int outputHeight_;
    int documentWidth_;
    int documentHeight_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace quintora
