// The walk over the document: the items as the loader builds them, then their files and handler lines,
// then the macros and the files every magazine relies on (the cursor and the music folder).
#include "check/DocumentChecker.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <span>
#include <vector>

#include "audio/Playlist.h"
#include "check/LineChecker.h"
#include "check/MacroCycles.h"
#include "check/MagazineModel.h"
#include "check/Spelling.h"
#include "platform/ContentSource.h"
#include "scene/CellText.h"
#include "scene/Sprite.h"
#include "script/DocumentLoader.h"

namespace quintora {

namespace {

// The pointer's picture is named by no element, so the checker looks for it itself. Looking for it
// also puts the name in the set that namedFiles returns.
constexpr const char* kCursorImage = ".\\data\\cursor.png";
const XmlPosition kDocumentStart{1, 1};

// What a decoding library printed about a file, as the tail of the finding about it.
std::string librarySaid(const std::string& messages) {
    // Empty messages give an empty string, so callers append the result without testing it first.
    return messages.empty() ? std::string() : " (" + messages + ")";
}

// One pass over one document. The model collects the items, macros, file results and findings, and
// the line checker works on that same model. Items, macro elements and the origin counter only
// grow during run, so each document needs a walk of its own.
class DocumentWalk {
  public:
    explicit DocumentWalk(const std::string& file) : model_(file), lines_(model_) {}

    // The order matters. The music folder is scanned first because isTrack answers only after
    // scanMusic. All items and macros are in the model before the first handler line is checked,
    // so a line can refer to something defined further down. Unknown timers are reported once
    // every handler line and macro text has been checked, and the findings are taken last, after
    // the fixed files have added theirs.
    std::vector<Finding> run(const XmlElement& root) {
        std::map<std::string, std::string> brokenTracks;
        const bool music = model_.files().scanMusic(kMusicFolder, brokenTracks);
        collectItems(root);
        collectMacros(root);
        for (const ItemModel& item : model_.items()) checkItem(item);
        checkMacros();
        reportMacroCycles(model_);
        lines_.reportUnknownTimers();
        checkFixedFiles(music, brokenTracks);
        return model_.takeFindings();
    }
    // Useful only after run: the names are those that the checks looked up or noted on the way.
    std::set<std::string> namedFiles() { return model_.files().named(); }
    // Has to come before run, since ContentFiles keeps the first result for each image and a later
    // change would not reach it.
    void decodeImagesAgain(bool again) { model_.files().decodeCachedImagesAgain(again); }

  private:
    // The loader's order and nesting: top-level items are those whose parent element is no item.
    void collectItems(const XmlElement& root) {
        for (const XmlElement& element : root.elementsByTagName("item")) {
            const XmlElement parent = element.parent();
            // Nested items are skipped here because collectItem reaches them through their parent;
            // without this they would enter the model twice. Only the direct parent counts: in
            // item > group > item the inner one has a group as parent, so it is collected as a
            // top-level item.
            if (parent && parent.name() == "item") continue;
            collectItem(element, nullptr);
        }
    }
    void collectItem(const XmlElement& element, ItemModel* parent) {
        const std::string image = element.attribute("image").value_or("");
        // An item without a name attribute goes by its image. The parent is added before its
        // children, and its reference is still used while they are being added, so addItem must
        // not move items that are already stored.
        ItemModel& item = model_.addItem(element, element.attribute("name").value_or(image), parent);
        for (const XmlElement& child : element.children()) {
            if (child.name() == "item") collectItem(child, &item);
        }
    }

    void collectMacros(const XmlElement& root) {
        // Keeps every macro element, including those a later definition replaces, because
        // checkMacros checks each text and not just the one left in the model.
        macroElements_ = root.elementsByTagName("macro");
        for (const XmlElement& element : macroElements_) {
            for (const std::string& name : element.attributeNames()) {
                if (name != "command")
                    unknownAttribute(element, name, std::vector<std::string>{"command"}, "a macro");
            }
            const std::string text = element.attribute("command").value_or("");
            // The first space divides the name from the text: "say hello {0}" defines "say" as
            // "hello {0}". A command with no space has no text, and one that starts with a space
            // has no name; both are reported and stay out of the model.
            const std::size_t space = text.find(' ');
            if (space == std::string::npos || space == 0) {
                model_.warning(
                    element.attributePosition("command"),
                    "this macro defines nothing: its command needs a name, one space and the text");
                continue;
            }
            const std::string name = text.substr(0, space);
            // Looked up before the entry is overwritten below, while it still holds the earlier
            // element and its line. With three definitions of one name, the third warning points
            // at the second.
            MacroModel* earlier = model_.macro(name);
            if (earlier != nullptr) {
                model_.warning(element.attributePosition("command"),
                               "macro " + quoted(name) +
                                   " is defined again; this text replaces the one on line " +
                                   std::to_string(earlier->element.position().line));
            }
            // Creates the entry or reuses the earlier one, so the last definition in the document
            // is the one that calls are checked against.
            MacroModel& macro = model_.macros()[name];
            macro.element = element;
            macro.text = text.substr(space + 1);
        }
    }

    // A warning for an attribute that `what` does not read, suggesting the one it reads when only the
    // letter case differs.
    template <typename Names>
    void unknownAttribute(const XmlElement& element, const std::string& name, const Names& known,
                          const std::string& what) {
        std::string message = "attribute " + quoted(name) + " means nothing to " + what + " and is ignored";
        std::string suggestion;
        const std::string lowerName = lowerCased(name);
        for (const auto& candidate : known) {
            // The known names come either as strings or as C strings; this conversion lets the
            // template take both. The length is compared first, which spares lower-casing names
            // that cannot match.
            const std::string spelled(candidate);
            if (spelled.size() == name.size() && lowerCased(spelled) == lowerName)
                suggestion = "; did you mean " + quoted(spelled) + "?";
        }
        model_.warning(element.attributePosition(name), message + suggestion);
    }

    // Keeps the order of `names`, so an index into the result is also an index into the original
    // list. unknownItemAttribute relies on this to print the proper spelling.
    static std::vector<std::string> lowerCasedNames(std::span<const char* const> names) {
        std::vector<std::string> lower;
        for (const char* name : names) lower.push_back(lowerCased(name));
        return lower;
    }

    // The same for an item, naming the event attributes when it looks like one. One that is an event
    // attribute but for the letter case and one letter is an error: the button it was meant for is dead.
    // Each unknown attribute is set against every event name: the names are lower-cased once, and
    // only those within one letter of its length can be within one edit of it.
    void unknownItemAttribute(const XmlElement& element, const std::string& name) {
        static const std::vector<std::string> lowerHandlers = lowerCasedNames(handlerAttributeNames());
        static const std::set<std::string> lowerKnown = [] {
            const std::vector<std::string> names = lowerCasedNames(itemAttributeNames());
            return std::set<std::string>(names.begin(), names.end());
        }();
        const std::string lowerName = lowerCased(name);
        for (std::size_t i = 0; i < lowerHandlers.size(); ++i) {
            const std::string& handler = lowerHandlers[i];
            const std::size_t longer = std::max(handler.size(), lowerName.size());
            // The lengths are unsigned, so the smaller is taken from the larger to keep the
            // difference from wrapping round.
            if (longer - std::min(handler.size(), lowerName.size()) > 1) continue;
            // Both names are in lower case here, so a wrong letter case costs no edit: "onload" is
            // 0 edits from "onLoad" and "onLod" is 1. The first handler in list order that is
            // close enough is suggested, and the return below keeps it to one finding per
            // attribute.
            if (editDistance(handler, lowerName) > 1) continue;
            model_.error(element.attributePosition(name),
                         "attribute " + quoted(name) +
                             " means nothing to an item, so no event runs it; did you mean " +
                             quoted(handlerAttributeNames()[i]) + "?");
            return;
        }
        // A known name in the wrong case, such as "Image", gets the plain warning with its
        // suggestion. So does a name that does not start with a lower-case "on". What remains
        // looks like an event but is close to none, so the whole list of events is shown instead.
        const bool suggested = lowerKnown.count(lowerName) != 0;
        if (suggested || !name.starts_with("on")) {
            unknownAttribute(element, name, itemAttributeNames(), "an item");
            return;
        }
        std::string events;
        for (const char* handler : handlerAttributeNames())
            events += std::string(events.empty() ? "" : ", ") + handler;
        const std::string message = "attribute " + quoted(name) + " means nothing to an item and is ignored";
        model_.warning(element.attributePosition(name),
                       message + " (the event attributes are " + events + ")");
    }

    void checkItem(const ItemModel& item) {
        const XmlElement& element = item.element;
        // Both sets are built once and shared by all items. The handler names must also be among
        // the item attribute names, because only a name found in `known` gets as far as the
        // handler branch.
        static const std::set<std::string> known(itemAttributeNames().begin(), itemAttributeNames().end());
        static const std::set<std::string> handlers(handlerAttributeNames().begin(),
                                                    handlerAttributeNames().end());
        bool hasOy = false;
        for (const std::string& name : element.attributeNames()) {
            if (!known.count(name)) {
                unknownItemAttribute(element, name);
            } else if (handlers.count(name)) {
                const std::string line = element.attribute(name).value_or("");
                // An empty handler has nothing to check and takes no origin number.
                if (line.empty()) continue;
                LineSite site;
                site.element = element;
                site.attribute = name;
                // Each checked line gets a number of its own, counted from 1 across all items and
                // then on through the macro texts.
                site.origin = ++origins_;
                site.sender = &item;
                site.inLoad = name == "onLoad";
                lines_.checkLine(line, site);
            } else {
                if (name == "oy") hasOy = true;
                checkValue(element, name);
            }
        }
        const std::string image = element.attribute("image").value_or("");
        const std::string font = element.attribute("font").value_or("");
        // A font changes what the image attribute means: with one, the image names a text file to
        // be drawn in that font. The cells are examined only when that file opens, as checkCells
        // reads it again.
        if (!font.empty()) {
            checkFont(font, element);
            if (!image.empty() && checkText(image, "text file", element)) checkCells(image, element);
        } else if (image.size() > 4 && image.ends_with(".txt")) {
            // The ending is compared in exact case and needs something before it, so "NOTES.TXT"
            // and a bare ".txt" are both checked as pictures.
            checkText(image, "text file", element);
            if (hasOy) {
                model_.warning(element.attributePosition("oy"),
                               "oy has no effect here: a .txt visual does not scroll (only an item with a "
                               "font scrolls its text)");
            }
        } else if (!image.empty()) {
            checkImage(image, "image", element);
        }
    }

    // Values the loader reads differently from how they look: a flag written "True", "yes" or "on" reads
    // as false, and a negative size or scale turns the picture inside out (a scale of 0 is how a bar
    // starts empty, and stays allowed).
    void checkValue(const XmlElement& element, const std::string& name) {
        if (name == "show" || name == "clip") {
            const std::string text = element.attribute(name).value_or("");
            if (text.size() > 4 || text == "true" || text == "TRUE") return;  // true as the loader reads it
            // "True", "Yes" and "on" end up here and are reported. Values such as "no" or "0" look
            // false and read as false, so they pass without a warning.
            const std::string lower = lowerCased(text);
            if (lower != "true" && lower != "yes" && lower != "on") return;
            const std::string effect =
                name == "show" ? "the item starts hidden" : "the item does not clip its children";
            model_.warning(element.attributePosition(name),
                           name + "=\"" + text + "\" reads as false, so " + effect +
                               " (only true, TRUE or a whole number above 0 read as true)");
        } else if (name == "w" || name == "h" || name == "sx" || name == "sy") {
            const float value = readNumber(element, name, 0);
            // Written as a negation so that zero and a NaN pass along with the positive values;
            // only a number below zero goes on to the warning.
            if (!(value < 0)) return;
            const std::string text = element.attribute(name).value_or("");
            // The one-letter names w and h are sizes, the two-letter sx and sy are scales.
            const std::string what = name.size() == 1 ? "size" : "scale";
            model_.warning(element.attributePosition(name),
                           name + "=\"" + text + "\" is a negative " + what +
                               ", which cannot work (it mirrors or hides the picture)");
        }
    }

    // Reports a file that does not open or decode; true when it did.
    bool reportFile(const FileCheck& found, const std::string& name, const std::string& what,
                    XmlPosition at) {
        // The three failing states each give one error and end the check. A file that opened can
        // still earn two warnings, one for its decoder's messages and one for its spelling, and
        // counts as usable all the same.
        if (found.status == FileCheck::Status::Missing) {
            model_.error(at, "the " + what + " " + quoted(name) + " does not open" +
                                 (found.why.empty() ? "" : " (" + found.why + ")"));
            return false;
        }
        if (found.status == FileCheck::Status::Outside) {
            model_.error(at, "the " + what + " " + quoted(name) +
                                 " leads outside the magazine folder; the player does not open it");
            return false;
        }
        if (found.status == FileCheck::Status::Undecodable) {
            model_.error(at, "the " + what + " " + quoted(name) + " does not decode" +
                                 librarySaid(found.libraryMessages));
            return false;
        }
        if (!found.libraryMessages.empty()) {
            model_.warning(at, "the " + what + " " + quoted(name) +
                                   " decodes, but its decoder says: " + found.libraryMessages);
        }
        if (!found.foundAs.empty()) {
            model_.warning(at, "the " + what + " " + quoted(name) + " opens " + quoted(found.foundAs) +
                                   ", whose name differs in letter case");
        }
        return true;
    }

    void checkImage(const std::string& name, const std::string& what, const XmlElement& element) {
        reportFile(model_.files().image(name), name, what, element.attributePosition("image"));
    }

    bool checkText(const std::string& name, const std::string& what, const XmlElement& element) {
        // Texts are only located, never decoded, so a false result means that the file is missing
        // or lies outside the magazine folder.
        return reportFile(model_.files().text(name), name, what, element.attributePosition("image"));
    }

    // A bitmap font has only the Windows-1252 cells, so characters outside them of an article marked as
    // UTF-8 draw as "?" (an unmarked one with such a character is drawn byte for byte, CellText.h). Points
    // at the first one in the text file, since that is where the author fixes it.
    void checkCells(const std::string& name, const XmlElement& element) {
        const std::string text = readTextFile(name);
        const CellText cells = toCellText(text);
        if (cells.unmapped.empty()) return;
        const std::size_t first = cells.unmapped.front();
        // Searches back for the line break before the character. Offset 0 has nothing before it,
        // and first - 1 would wrap round to the largest value and search the whole text.
        const std::size_t lineStart = first == 0 ? std::string::npos : text.rfind('\n', first - 1);
        const auto before = text.begin() + static_cast<std::ptrdiff_t>(first);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), before, '\n'));
        const std::size_t column = lineStart == std::string::npos ? first + 1 : first - lineStart;
        const std::size_t count = cells.unmapped.size();
        model_.warning(element.attributePosition("image"),
                       "the text file " + quoted(name) + " holds " + std::to_string(count) +
                           (count == 1 ? " character" : " characters") +
                           " that the bitmap font has no cell for (the first at line " +
                           std::to_string(line) + ", column " + std::to_string(column) +
                           " of that file); they draw as '?'");
    }

    void checkFont(const std::string& name, const XmlElement& element) {
        const XmlPosition at = element.attributePosition("font");
        const FileCheck found = model_.files().image(name);
        // A font that did not open or decode has no size, and going on would add a second,
        // misleading error about cells that are too small.
        if (!reportFile(found, name, "bitmap font", at)) return;
        const std::string size = std::to_string(found.width) + " x " + std::to_string(found.height);
        // Whole-number division gives the cell size, so the smallest sheet accepted is 32 x 16
        // pixels. A sheet of 260 x 256 passes this test but leaves 4 pixels over in width, so the
        // next branch warns that its cells are cut at 16 x 16.
        if (found.width / 16 < 2 || found.height / 16 < 1) {
            model_.error(at, "the bitmap font " + quoted(name) + " is " + size +
                                 " pixels: its 16 x 16 cells are too small to measure");
        } else if (found.width % 16 != 0 || found.height % 16 != 0) {
            model_.warning(at, "the bitmap font " + quoted(name) + " is " + size +
                                   " pixels, not a multiple of 16 cells; the cells are cut at " +
                                   std::to_string(found.width / 16) + " x " +
                                   std::to_string(found.height / 16));
        }
        // Tested whatever the size was, so a sheet with bad dimensions can get this warning as
        // well. A pixel counts as opaque here with any alpha above 0.
        if (!found.opaquePixels) {
            model_.warning(at, "the bitmap font " + quoted(name) +
                                   " has no opaque pixel: every glyph measures as blank");
        }
    }

    void checkMacros() {
        for (const XmlElement& element : macroElements_) {
            const std::string text = element.attribute("command").value_or("");
            const std::size_t space = text.find(' ');
            // The same split as in collectMacros, which has already reported the commands skipped
            // here.
            if (space == std::string::npos || space == 0) continue;
            LineSite site;
            site.element = element;
            site.attribute = "command";
            site.origin = ++origins_;
            // A macro's text belongs to no single item, so the line is checked without a known
            // sender.
            site.senderKnown = false;
            site.via = " (in macro " + quoted(text.substr(0, space)) + ")";
            lines_.checkLine(text.substr(space + 1), site);
        }
        // Runs after the loop above, so that calls made inside macro texts have been checked too
        // before mostWords is read. The model holds one entry per name, so placeholders are
        // examined only in the definition that counts.
        for (const auto& [name, macro] : model_.macros()) {
            if (macro.mostWords < 0) continue;  // never called: nothing says which words it gets
            for (std::size_t at = macro.text.find('{'); at != std::string::npos;
                 at = macro.text.find('{', at + 1)) {
                // A placeholder is exactly three characters: a brace, one character and the
                // closing brace. The length test comes first and keeps the index within the text.
                if (at + 2 >= macro.text.size() || macro.text[at + 2] != '}') continue;
                const int word = static_cast<unsigned char>(macro.text[at + 1]) - '0';
                // Words count from 0, so calls with at most 2 words fill {0} and {1}, and {2} is
                // reported. A character that sorts before '0', such as a space, gives a negative
                // number and is passed over.
                if (word < macro.mostWords || word < 0) continue;
                model_.warning(macro.element.attributePosition("command"),
                               "placeholder " + macro.text.substr(at, 3) + " of macro " + quoted(name) +
                                   " is filled by no call (calls give at most " +
                                   std::to_string(macro.mostWords) + " word" +
                                   (macro.mostWords == 1 ? "" : "s") + ")");
            }
        }
    }

    void checkFixedFiles(bool music, const std::map<std::string, std::string>& brokenTracks) {
        // The pointer is optional: without its picture the magazine simply shows none.
        const FileCheck cursor = model_.files().image(kCursorImage);
        // Only a missing picture is softened to a warning. One that is there but does not decode,
        // or a name that leads outside, goes through reportFile and is an error like any other
        // image.
        if (cursor.status == FileCheck::Status::Missing) {
            model_.warning(kDocumentStart, std::string("the cursor image ") + quoted(kCursorImage) +
                                               " does not open: the magazine shows no mouse pointer");
        } else {
            reportFile(cursor, kCursorImage, "cursor image", kDocumentStart);
        }
        // When the folder is missing, scanMusic returns before it probes a file, so the two music
        // reports below have nothing to add.
        if (!music) {
            model_.warning(kDocumentStart, std::string("the music folder ") + kMusicFolder +
                                               " is missing: the magazine plays no music");
        }
        if (!model_.files().musicLeftOut().empty()) {
            model_.warning(kDocumentStart,
                           std::string("the music folder ") + kMusicFolder + " holds more than the " +
                               std::to_string(MusicBudget::kMaxTracks) + " tracks or " +
                               std::to_string(MusicBudget::kBudgetBytes >> 20) +
                               " MB the player keeps: " + quoted(model_.files().musicLeftOut()) +
                               " and the files after it are left out");
        }
        // The map is sorted by file name, so the warnings come in the same order on every run.
        for (const auto& [name, said] : brokenTracks) {
            std::string message = std::string("the music file ") + quoted(name) + " in " + kMusicFolder +
                                  " does not load and is skipped" + librarySaid(said);
            // The length test keeps size() - 4 from wrapping round on short names. Lower-casing
            // the ending catches names like "SONG.MP3", which scanMusic does not take for a stream
            // and tries to load as a module.
            const std::string tail = name.size() >= 4 ? lowerCased(name.substr(name.size() - 4)) : "";
            if (tail == ".mp3" || tail == ".ogg") {
                message += " (only the endings .mp3 and .ogg in lower case are read as streams)";
            }
            model_.warning(kDocumentStart, message);
        }
    }

    // Must stay declared before lines_: members are built in the order of declaration, and the
    // line checker is constructed from the model.
    MagazineModel model_;
    LineChecker lines_;
    std::vector<XmlElement> macroElements_;
    std::size_t origins_ = 0;
};

}  // namespace

std::vector<Finding> checkDocument(const XmlDocument& document, const std::string& file,
                                   bool decodeImagesAgain) {
    const XmlElement root = document.root();
    // A document that did not load has no root. The load error then becomes the single finding,
    // and no content file is looked at.
    if (!root) return {loadFailureFinding(document.error(), file)};
    DocumentWalk walk(file);
    walk.decodeImagesAgain(decodeImagesAgain);
    return walk.run(root);
}

std::set<std::string> namedFiles(const XmlDocument& document) {
    const XmlElement root = document.root();
    if (!root) return {};
    DocumentWalk walk(documentDisplayName());
    // The walk is run for the file names it gathers and its findings are dropped, so this costs as
    // much as a full check.
    walk.run(root);
    return walk.namedFiles();
}

Finding loadFailureFinding(const XmlError& error, const std::string& file) {
    Finding finding{file, kDocumentStart, Finding::Severity::Error, ""};
    // Made absolute so that the message shows the real place searched, whatever the working
    // directory is.
    const std::string where = std::filesystem::absolute(error.lookedFor).lexically_normal().string();
    switch (error.kind) {
        case XmlError::Kind::NotFound:
            finding.message = "the document was not found (looked for " + where + ")";
            break;
        case XmlError::Kind::Unreadable:
            finding.message = "the document cannot be read: " + error.message + " (" + where + ")";
            break;
        case XmlError::Kind::Malformed:
        // None shares the branch of a malformed document, so every kind yields a finding, with the
        // position and message taken from the error as they are.
        case XmlError::Kind::None:
            finding.at = error.position;
            finding.message = error.message;
            break;
    }
    return finding;
}

std::vector<Finding> checkDocumentFile(const std::string& path, const std::string& file) {
    XmlDocument document;
    // The outcome of the load is not tested here: a failure leaves the document without a root,
    // and checkDocument turns its error into the finding.
    document.load(path);
    return checkDocument(document, file);
}

std::string documentDisplayName() {
    // Starts as the document's own path, so there is still a name to show if locate leaves the
    // string untouched.
    std::string resolved = kDocumentPath;
    contentSource().locate(kDocumentPath, resolved);
    return std::filesystem::path(resolved).lexically_normal().string();
}

}  // namespace quintora
