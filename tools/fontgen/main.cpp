// fontgen: writes a bitmap-font image for TextItems.
//   fontgen [--cell W H] [--size PX] [--face FILE.ttf | --pattern] OUT.png
// By default the glyphs come from the Liberation Sans face the build was configured with.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fontgen/FontImage.h"

using namespace quintora::fontgen;

int main(int argc, char** argv) {
    int cellW = 16;
    int cellH = 16;
    int pixelSize = 12;
    bool pattern = false;
    std::string face = QUINTORA_FONT_FILE;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cell" && i + 2 < argc) {
            cellW = std::atoi(argv[++i]);
            cellH = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc) {
            pixelSize = std::atoi(argv[++i]);
        } else if (arg == "--face" && i + 1 < argc) {
            face = argv[++i];
        } else if (arg == "--pattern") {
            pattern = true;
        } else {
            output = arg;
        }
    }
    if (output.empty() || cellW < 4 || cellH < 4 || pixelSize < 1) {
        std::fprintf(stderr,
                     "usage: fontgen [--cell W H] [--size PX] [--face FILE.ttf | --pattern] OUT.png\n");
        return 2;
    }
    ArgbImage image;
    if (pattern) {
        image = makePatternFont(cellW, cellH);
    } else {
        std::string error;
        if (!makeTrueTypeFont(face, pixelSize, cellW, cellH, image, error)) {
            std::fprintf(stderr, "fontgen: %s: %s\n", face.c_str(), error.c_str());
            return 1;
        }
    }
    if (!writePng(output, image)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
