// The scene commands and findItem.
#include "scene/SceneCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "scene/Geometry.h"
#include "scene/SceneState.h"

namespace quintora {

namespace {

// Among Items of the same name, the one nearest the front wins.
Item* findIn(const std::string& name, const auto& list) {
    for (Item* item : list) {
        if (item->name == name) return item;
    }
    return nullptr;
}

// Reads the longest prefix of `text` that is a decimal number (white space, sign, digits with an optional
// point, optional exponent); no number reads as 0. Words such as "inf" or "nan" and hexadecimal forms are
// not numbers here.
float readNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    auto digitsAt = [&](std::size_t& at) {
        const std::size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        return at - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers, while
    // "-" and "." have none and read as 0.
    std::size_t digits = digitsAt(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += digitsAt(i);
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is tried on a copy of the index and taken only when a digit follows, so
        // "2e+" reads as 2.
        std::size_t at = i + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digitsAt(at) > 0) i = at;
    }
    // strtof needs a terminated string, and the copy holds only the characters accepted above, so
    // it cannot read on into forms such as hexadecimal.
    const std::string number(text.substr(start, i - start));
    return std::strtof(number.c_str(), nullptr);
}

// Splits at runs of spaces into at most `count` tokens; missing tokens are empty and text after the last
// token is ignored.
template <std::size_t count>
std::array<std::string, count> splitTokens(const std::string& args) {
    std::array<std::string, count> tokens;
    std::size_t at = 0;
    for (std::string& token : tokens) {
        while (at < args.size() && args[at] == ' ') ++at;
        // When no space follows, find gives npos and min turns it into the end of the text. After
        // the last word `at` equals args.size(), where substr still gives an empty token.
        const std::size_t end = std::min(args.find(' ', at), args.size());
        token = args.substr(at, end - at);
        at = end;
    }
    return tokens;
}

bool isSubmittable(const Item* item) {
    return !item->onSubmit.empty();
}

// Keeps the order of drawnItems, topmost first, along with any Item that is listed there twice.
std::vector<Item*> submittableDrawnItems() {
    std::vector<Item*> found;
    for (Item* item : sceneState().drawnItems) {
        if (isSubmittable(item)) found.push_back(item);
    }
    return found;
}

}  // namespace

std::array<std::string, 5> changeArguments(const std::string& args) {
    return splitTokens<5>(args);
}

Item* findItem(const std::string& name, Vec3 position, Item* sender) {
    // Only children are compared at each level, so the sender itself is found as a child of its
    // parent or through the two lists below.
    for (Item* level = sender; level != nullptr; level = level->parent) {
        if (Item* found = findIn(name, level->children)) return found;
    }
    SceneState& state = sceneState();
    if (Item* found = findIn(name, state.drawnItems)) return found;
    return findIn(name, state.rootItems);
}

namespace commands {

bool Activate(std::string args, Vec3 position, Item* sender) {
    // The whole argument text is the name, so a name may contain spaces here.
    Item* item = findItem(args, position, sender);
    if (item == nullptr) return false;
    // Set before the event, so that the handler line already runs with the Item shown.
    item->shown = true;
    item->handleEvent(kActivate, sceneState().mousePos);
    return item->activate();
}

bool ActivateSingle(std::string args, Vec3 position, Item* sender) {
    std::string childName = args;
    Item* container = sender;
    if (args.find(' ', 1) != std::string::npos) {
        const std::size_t space = args.find(' ');
        childName = args.substr(0, space);
        // Only the first word is the child's name; everything after the spaces names the
        // container. "page2 my book" looks for "page2" among the children of "my book".
        const std::size_t rest = args.find_first_not_of(' ', space);
        container = findItem(rest == std::string::npos ? std::string() : args.substr(rest), position, sender);
    }
    if (container == nullptr) return false;
    Item* child = findIn(childName, container->children);
    if (child == nullptr) return false;

    SceneState& state = sceneState();
    // A snapshot, because the Hide handlers run now and may reorder this very list.
    const Item* family = child->parent != nullptr ? child->parent : container;
    const std::vector<Item*> siblings(family->children.begin(), family->children.end());
    for (Item* sibling : siblings) {
        // Siblings that share the child's name are left as they are, neither hidden nor sent an
        // event.
        if (sibling->name == childName) continue;
        state.redrawNeeded = true;
        sibling->shown = false;
        // Sent to siblings that were hidden already, too. All of these events come before the
        // child is shown and activated.
        sibling->handleEvent(kHide, state.mousePos);
    }
    child->shown = true;
    child->handleEvent(kActivate, state.mousePos);
    return child->activate();
}

bool Hide(std::string args, Vec3 position, Item* sender) {
    Item* item = findItem(args, position, sender);
    if (item == nullptr) return false;
    SceneState& state = sceneState();
    state.redrawNeeded = true;
    // Cleared before the event, so a handler that shows the Item again has the last word.
    item->shown = false;
    item->handleEvent(kHide, state.mousePos);
    return true;
}

bool Change(std::string args, Vec3 position, Item* sender) {
    const auto [itemName, field, operation, lower, upper] = changeArguments(args);
    Item* item = findItem(itemName, position, sender);
    if (item == nullptr) return false;

    // The colour is unpacked from alpha in the top byte down to blue. As floats, the channels can
    // leave 0-255 during the arithmetic and be brought back by the bounds.
    float channels[4] = {
        static_cast<float>(item->color >> 24), static_cast<float>((item->color >> 16) & 0xFF),
        static_cast<float>((item->color >> 8) & 0xFF), static_cast<float>(item->color & 0xFF)};
    // Points into the Item or into `channels`, so that the operation and the bounds below need no
    // cases per field. Null means an unknown field.
    float* value = nullptr;
    // At most two characters decide, so "w" and "width" both select size.x.
    const char first = field.empty() ? '\0' : field[0];
    const char second = field.size() > 1 ? field[1] : '\0';
    switch (first) {
        case 'x':
            value = &item->pos.x;
            break;
        case 'y':
            value = &item->pos.y;
            break;
        case 'w':
            value = &item->size.x;
            break;
        case 'h':
            value = &item->size.y;
            break;
        case 's':
            value = second == 'x' ? &item->scale.x : second == 'y' ? &item->scale.y : nullptr;
            break;
        case 'o':
            value = second == 'x' ? &item->srcOffset.x : second == 'y' ? &item->srcOffset.y : nullptr;
            break;
        case 'c':
            switch (second) {
                case 'x':
                    value = &item->center.x;
                    break;
                case 'y':
                    value = &item->center.y;
                    break;
                case 'a':
                    value = &channels[0];
                    break;
                case 'r':
                    value = &channels[1];
                    break;
                case 'g':
                    value = &channels[2];
                    break;
                case 'b':
                    value = &channels[3];
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    // Nothing has been written yet, so a failed command leaves the Item untouched; the same holds
    // for an unknown operator below.
    if (value == nullptr || operation.empty()) return false;

    // The sign after the operator belongs to the number: "+-5" adds -5.
    const float number = readNumber(std::string_view(operation).substr(1));
    switch (operation[0]) {
        case '*':
            *value = number * *value;
            break;
        case '+':
            *value = number + *value;
            break;
        case '-':
            *value = *value - number;
            break;
        case '=':
            *value = number;
            break;
        default:
            return false;
    }
    sceneState().redrawNeeded = true;
    // The bounds limit the result, not the operand: "+50 0 100" on 80 gives 130 and then 100. A
    // bound that is not a number counts as 0.
    if (!lower.empty()) {
        const float bound = readNumber(lower);
        if (bound > *value) *value = bound;
    }
    if (!upper.empty()) {
        const float bound = readNumber(upper);
        if (*value > bound) *value = bound;
    }
    // Channels are stored by their low byte, so alpha 10 with "-20" wraps to 246 unless a lower
    // bound of 0 stops it. For cx and cy this writes the same colour back.
    if (first == 'c') {
        item->color = lowByte(channels[0]) << 24 | lowByte(channels[1]) << 16 | lowByte(channels[2]) << 8 |
                      lowByte(channels[3]);
    }
    return true;
}

bool ScanSubmittable(std::string args, Vec3 position, Item* sender) {
    SceneState& state = sceneState();
    if (state.drawnItems.empty()) return false;
    const std::vector<Item*> candidates = submittableDrawnItems();
    const auto target = std::find(candidates.begin(), candidates.end(), state.submitTarget);
    const bool targetListed = state.submitTarget != nullptr && target != candidates.end();

    if (args == "reverse") {
        if (!targetListed) {
            state.submitTarget = candidates.empty() ? nullptr : candidates.back();
            return state.submitTarget != nullptr;
        }
        // The same Item may be listed twice (a TextItem outlined in its frame), so skip its own entries.
        for (auto it = std::make_reverse_iterator(target); it != candidates.rend(); ++it) {
            if (*it != state.submitTarget) {
                state.submitTarget = *it;
                return true;
            }
        }
        // Stepping back past the first candidate clears the target instead of wrapping; the next
        // reverse step then starts from the last one.
        state.submitTarget = nullptr;
        return false;
    }

    if (state.submitTarget == nullptr) {
        if (candidates.empty()) return false;
        state.submitTarget = candidates.front();
        return true;
    }
    if (!targetListed) return true;
    // With candidates A, A, B and target A, the second A is skipped and B is chosen; from B the
    // search runs out and wraps to A below.
    for (auto it = target + 1; it != candidates.end(); ++it) {
        if (*it != state.submitTarget) {
            state.submitTarget = *it;
            return true;
        }
    }
    state.submitTarget = candidates.front();
    return true;
}

}  // namespace commands

}  // namespace quintora
