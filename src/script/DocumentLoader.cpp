// Building the scene and the macros from the document, and the attribute readings.
//
// The reader always exists here (it is a library we link, not a component looked up at run time), so a
// load has no "Could not initialize MSXML3" failure to report.
#include "script/DocumentLoader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/CharConv.h"
#include "scene/Item.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "scene/TextItem.h"
#include "script/MacroTable.h"
#include "timers/TimerList.h"

namespace quintora {

namespace {

// The progress bar's share of the document: 0xBFFF of its 0-65535 range.
constexpr int kDocumentProgress = 49151;

LoaderHooks hooks;
// Whether allSprites holds what an earlier load built. Before the first load it holds Sprites of the
// shell (the cursor), which a load only drops from the list.
bool sceneFromEarlierLoad = false;

void pumpMessages() {
    if (hooks.pumpMessages) hooks.pumpMessages();
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest decimal number at the start of `text` after white space (sign, digits, fraction,
// exponent), or 0. Neither hexadecimal nor "inf" and "nan" count, and the locale plays no part.
double leadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t begin = at;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            at = exponent;
            while (at < text.size() && isDigit(text[at])) ++at;
        }
    }
    double value = 0;
    const auto [end, error] = parseDouble(text.data() + begin, text.data() + at, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one the exponent's sign tells.
        const std::size_t e = text.find_first_of("eE", begin);
        value = (e < at && text[e + 1] == '-') ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

// Stores a double as a float without the undefined behaviour of converting an out-of-range value.
float toFloat(double value) {
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// Whether the leading decimal integer of `text` (white space skipped, optional sign) is above 0; no
// digits count as 0. Read digit by digit, so that a long number cannot overflow.
bool leadingIntegerPositive(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    bool nonZero = false;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        if (text[at] != '0') nonZero = true;
    }
    return nonZero && !negative;
}

// Drops the scene of the earlier load; see loadDocumentFrom.
void discardScene() {
    SceneState& scene = sceneState();
    std::vector<Sprite*> earlier;
    earlier.swap(scene.allSprites);
    scene.drawnItems.clear();
    scene.rootItems.clear();
    scene.hoveredItem = nullptr;
    scene.submitTarget = nullptr;
    timerList().discardAll();
    if (sceneFromEarlierLoad) {
        for (Sprite* sprite : earlier) delete sprite;
    }
    sceneFromEarlierLoad = true;
}

class LoadInProgress {
  public:
    LoadInProgress() { sceneState().documentLoading = true; }
    ~LoadInProgress() { sceneState().documentLoading = false; }
    LoadInProgress(const LoadInProgress&) = delete;
    LoadInProgress& operator=(const LoadInProgress&) = delete;
};

const char* const kHandlerAttributes[] = {"onSubmit",   "onSubmitUp", "onEscape", "onEscapeUp", "onHoverOn",
                                          "onHoverOff", "onActivate", "onHide",   "onPgUp",     "onPgDn",
                                          "onUp",       "onDown",     "onLeft",   "onRight",    "onLoad"};

const char* const kItemAttributes[] = {
    "image",      "font",     "x",          "y",         "cx",         "cy",         "sx",     "sy",
    "w",          "h",        "ox",         "oy",        "name",       "show",       "clip",   "onSubmit",
    "onSubmitUp", "onEscape", "onEscapeUp", "onHoverOn", "onHoverOff", "onActivate", "onHide", "onPgUp",
    "onPgDn",     "onUp",     "onDown",     "onLeft",    "onRight",    "onLoad"};

// The items in document order, each top-level one with its nested items, then the macros.
void buildFrom(const XmlElement& root);

std::string Item::*const kHandlerFields[] = {
    &Item::onSubmit,   &Item::onSubmitUp, &Item::onEscape, &Item::onEscapeUp, &Item::onHoverOn,
    &Item::onHoverOff, &Item::onActivate, &Item::onHide,   &Item::onPgUp,     &Item::onPgDn,
    &Item::onUp,       &Item::onDown,     &Item::onLeft,   &Item::onRight,    &Item::onLoad};

}  // namespace

std::span<const char* const> itemAttributeNames() {
    return kItemAttributes;
}

std::span<const char* const> handlerAttributeNames() {
    return kHandlerAttributes;
}

void setLoaderHooks(LoaderHooks newHooks) {
    hooks = std::move(newHooks);
}

bool loadDocument() {
    return loadDocumentFrom(kDocumentPath);
}

bool loadDocumentFrom(const std::string& path) {
    if (sceneState().documentLoading) return false;
    const LoadInProgress guard;
    discardScene();

    XmlDocument document;
    if (!document.load(path)) return false;
    const XmlElement root = document.root();
    if (!root) return false;
    buildFrom(root);
    return true;
}

bool loadDocumentFrom(const XmlDocument& document) {
    const XmlElement root = document.root();
    if (sceneState().documentLoading || !root) return false;
    const LoadInProgress guard;
    discardScene();
    buildFrom(root);
    return true;
}

std::vector<std::string> documentImageNames(const XmlDocument& document) {
    std::vector<std::string> names;
    const XmlElement root = document.root();
    if (!root) return names;
    for (const XmlElement& element : root.elementsByTagName("item")) {
        std::string name = readAttribute(element, "font", "");
        if (name.empty()) name = readAttribute(element, "image", "");
        if (!name.empty() && !isTextVisualName(name)) names.push_back(std::move(name));
    }
    return names;
}

namespace {

void buildFrom(const XmlElement& root) {
    const std::vector<XmlElement> items = root.elementsByTagName("item");
    const int count = static_cast<int>(std::min<std::size_t>(items.size(), std::numeric_limits<int>::max()));
    const int step = count == 0 ? kDocumentProgress : kDocumentProgress / count;
    for (const XmlElement& element : items) {
        const XmlElement parent = element.parent();
        if (parent && parent.name() == "item") continue;  // built by its parent
        loadItem(element, nullptr, step);
    }
    for (const XmlElement& element : root.elementsByTagName("macro")) loadMacro(element);
}

}  // namespace

void loadItem(const XmlElement& element, Item* parent, int step) {
    pumpMessages();
    const std::string image = readAttribute(element, "image", "");
    const std::string font = readAttribute(element, "font", "");
    Item* item = font.empty() ? new Item(image) : new TextItem(font, image);
    if (parent != nullptr) {
        parent->addChild(item);
    } else {
        sceneState().rootItems.push_back(item);
    }

    // cx and cy come before w and h: a centre the document does not give stays half the natural size.
    item->pos.x = readNumber(element, "x", item->pos.x);
    item->pos.y = readNumber(element, "y", item->pos.y);
    item->center.x = readNumber(element, "cx", item->center.x);
    item->center.y = readNumber(element, "cy", item->center.y);
    item->scale.x = readNumber(element, "sx", item->scale.x);
    item->scale.y = readNumber(element, "sy", item->scale.y);
    item->size.x = readNumber(element, "w", item->size.x);
    item->size.y = readNumber(element, "h", item->size.y);
    item->srcOffset.x = readNumber(element, "ox", item->srcOffset.x);
    item->srcOffset.y = readNumber(element, "oy", item->srcOffset.y);
    item->name = readAttribute(element, "name", image);
    item->shown = readFlag(element, "show", true);
    item->clip = readFlag(element, "clip", false);
    for (std::size_t i = 0; i < std::size(kHandlerFields); ++i) {
        item->*kHandlerFields[i] = readAttribute(element, kHandlerAttributes[i], "");
    }
    if (hooks.advanceProgress) hooks.advanceProgress(step);

    for (const XmlElement& child : element.children()) {
        if (child.name() == "item") loadItem(child, item, step);
    }
    pumpMessages();
    item->handleEvent(kLoad, Vec3{0, 0, 0});
}

void loadMacro(const XmlElement& element) {
    const std::string text = readAttribute(element, "command", "");
    const std::size_t space = text.find(' ');
    if (space == std::string::npos || space == 0) return;
    macroTable().define(text.substr(0, space), text.substr(space + 1));
}

std::string readAttribute(const XmlElement& element, const std::string& name, const std::string& fallback) {
    std::optional<std::string> value = element.attribute(name);
    if (!value) return fallback;
    return toUtf8(std::move(*value));
}

float readNumber(const XmlElement& element, const std::string& name, float fallback) {
    const std::string text = readAttribute(element, name, "");
    if (text.empty()) return fallback;
    return toFloat(leadingNumber(text));
}

bool readFlag(const XmlElement& element, const std::string& name, bool fallback) {
    const std::string text = readAttribute(element, name, "");
    if (text.empty()) return fallback;
    if (text == "true" || text == "TRUE") return true;
    return leadingIntegerPositive(text);
}

std::string toUtf8(std::string text) {
    return text;
}

}  // namespace quintora
