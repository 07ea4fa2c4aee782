// quintora-fontgen: the font tool for authors. Writes the bitmap-font image that a magazine's text items draw
// with. Its usage text below is the reference; docs/authoring.md shows it at work.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "fontgen/FontImage.h"

using namespace quintora::fontgen;

namespace {

// Turns the command line into one bitmap-font PNG. parse fills an Options value and returns a
// message, empty when the arguments are usable; main then prints the help, or has the glyphs drawn
// as bars or from a face and writes the image. The limits declared here serve both the range
// checks and the help text, so the two agree.
constexpr int kMinCell = 4;
constexpr int kMaxCell = 256;
constexpr int kMaxPixelSize = 512;

void printUsage() {
    // The arguments after the text fill its placeholders in order: both cell limits, the size
    // limit, the default face. A literal percent sign in the text would have to be doubled.
    std::printf(
        "usage: quintora-fontgen [OPTIONS] OUT.png\n"
        "\n"
        "Writes a bitmap font for Quintora's text items: a PNG of 16 x 16 cells, the cell in\n"
        "column c, row r holding the Windows-1252 character 16 * r + c. The glyphs are white\n"
        "with alpha, so an item's colour tints them; each starts one pixel into its cell and\n"
        "keeps off the cell's last column, which is how the player measures their widths.\n"
        "\n"
        "options:\n"
        "  --cell W H       cell width and height in pixels, %d to %d (default 16 16);\n"
        "                   the image is 16 W x 16 H pixels\n"
        "  --size PX        glyph size in pixels, 1 to %d (default 12); about three\n"
        "                   quarters of the cell height suits, what leaves a cell is cut off\n"
        "  --face FILE      the TrueType or OpenType face to draw the glyphs from\n"
        "                   (default %s)\n"
        "  --pattern        draw numbered bars instead of a face, for tests\n"
        "  --help           show this text and exit\n"
        "\n"
        "exit status: 0 written; 1 the face does not open or the image cannot be written;\n"
        "2 the arguments are not usable.\n"
        "\n"
        "example, the demo magazine's font (18 px glyphs in 24 x 24 cells, 384 x 384 pixels):\n"
        "  quintora-fontgen --cell 24 24 --size 18 data/fonts/text.png\n",
        kMinCell, kMaxCell, kMaxPixelSize, QUINTORA_FONT_FILE);
}

// Returns the exit status for unusable arguments, so that main can return the call itself.
int badArguments(const std::string& message) {
    std::fprintf(stderr, "quintora-fontgen: %s\nTry 'quintora-fontgen --help'.\n", message.c_str());
    return 2;
}

// The whole of `text` as a decimal integer within [low, high].
bool readInt(std::string_view text, int low, int high, int& value) {
    // from_chars takes no leading blank or plus sign and stops at the first character that is no
    // digit, so comparing `end` refuses "12px". An overflowing number comes back as an error. A
    // number outside the range is still stored in `value`, so callers must not use it after false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

struct Options {
    int cellW = 16;
    int cellH = 16;
    int pixelSize = 12;
    bool pattern = false;
    // Tells an explicit --face from the default in `face`, even when both name the same file; the
    // clash with --pattern depends on it.
    bool faceGiven = false;
    bool help = false;
    std::string face = QUINTORA_FONT_FILE;
    std::string output;
};

// Reads the arguments into `options`; on a mistake returns its message, otherwise "".
std::string parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // How many arguments follow this one: with argc 5 and i 2 there are two, just enough for
        // --cell.
        const int left = argc - 1 - i;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--cell") {
            if (left < 2) return "--cell needs a width and a height";
            if (!readInt(argv[i + 1], kMinCell, kMaxCell, options.cellW) ||
                !readInt(argv[i + 2], kMinCell, kMaxCell, options.cellH)) {
                return "--cell " + std::string(argv[i + 1]) + " " + argv[i + 2] +
                       ": width and height are whole numbers from " + std::to_string(kMinCell) + " to " +
                       std::to_string(kMaxCell);
            }
            // Steps over both values; the loop's own increment then reaches the next argument.
            i += 2;
        } else if (arg == "--size") {
            if (left < 1) return "--size needs a pixel size";
            if (!readInt(argv[i + 1], 1, kMaxPixelSize, options.pixelSize)) {
                return "--size " + std::string(argv[i + 1]) + ": a whole number from 1 to " +
                       std::to_string(kMaxPixelSize);
            }
            ++i;
        } else if (arg == "--face") {
            if (left < 1) return "--face needs a font file";
            // Whatever follows is taken as the file name, even when it starts with a dash.
            options.face = argv[++i];
            options.faceGiven = true;
        } else if (arg == "--pattern") {
            options.pattern = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            // A lone "-" does not come here: it fails the length test and counts as the output
            // name.
            return "unknown option " + arg;
        } else if (!options.output.empty()) {
            return "one output file only, not both " + options.output + " and " + arg;
        } else {
            options.output = arg;
        }
    }
    // Help needs no output file, so it skips the checks below. A mistake met in the loop has
    // already returned, and wins over --help.
    if (options.help) return "";
    // These checks wait until the loop is done because options may come in any order.
    if (options.pattern && options.faceGiven) return "--pattern draws no face: give --face or --pattern";
    if (options.output.empty()) return "name the image to write, for example font.png";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string mistake = parse(argc, argv, options);
    if (!mistake.empty()) return badArguments(mistake);
    if (options.help) {
        printUsage();
        return 0;
    }
    ArgbImage image;
    if (options.pattern) {
        // Needs no face. kMinCell keeps the cell size at the 4 pixels or more that makePatternFont
        // requires; at width 4 its bars are 2 or 3 wide.
        image = makePatternFont(options.cellW, options.cellH);
    } else {
        std::string error;
        if (!makeTrueTypeFont(options.face, options.pixelSize, options.cellW, options.cellH, image, error)) {
            // Names the face as well, since it may be the built-in default that the user did not
            // type.
            std::fprintf(stderr, "quintora-fontgen: %s: %s\n", options.face.c_str(), error.c_str());
            return 1;
        }
    }
    if (!writePng(options.output, image)) {
        std::fprintf(stderr, "quintora-fontgen: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}
