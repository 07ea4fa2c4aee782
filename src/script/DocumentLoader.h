// The document loader: turns "data//Quintora.ZRK" into the scene (one Item or TextItem per `item`
// element, nested as the elements are) and the macro table (one entry per `macro` element). Runs on the
// main thread, at start-up and on the reload key.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/XmlDocument.h"

namespace quintora {

class Item;

// The document, relative to the working directory.
inline constexpr const char* kDocumentPath = "data//Quintora.ZRK";

// What the shell lets the loader do while it builds: keep the window alive, and move the progress bar
// by a number of units of its 0-65535 range. Either may be empty.
struct LoaderHooks {
    std::function<void()> pumpMessages;
    std::function<void(int step)> advanceProgress;
};

void setLoaderHooks(LoaderHooks hooks);

// Loads kDocumentPath; see loadDocumentFrom.
bool loadDocument();

// Discards the scene of the previous load (its Sprites destroyed, rootItems, drawnItems, hoveredItem and
// submitTarget cleared, its timers destroyed without their end commands; the macros stay), then builds
// the new one: items in document order, each item's Load event after its nested items, the macros last.
// False when the file gives no root element (missing, unreadable, not well-formed), and false at once,
// changing nothing, when asked while a load is running (its pumpMessages hook may deliver the reload key).
bool loadDocumentFrom(const std::string& path);

// The same from a document already read, so that a reload can find out that the new document is usable
// before it discards anything. False, changing nothing, when it has no root element or a load is running.
bool loadDocumentFrom(const XmlDocument& document);

// The pictures the items of `document` will ask the texture cache for, in the order the load asks: each
// item's font, or else its image unless that is a text visual.
std::vector<std::string> documentImageNames(const XmlDocument& document);

// Builds the Item of one `item` element below `parent` (or at the back of rootItems), its nested items,
// and sends it Load with position (0, 0, 0). `step` is the progress per item.
void loadItem(const XmlElement& element, Item* parent, int step);

// Defines the macro of one `macro` element: `command` is the name, one space, and the text as written.
void loadMacro(const XmlElement& element);

// The attributes loadItem reads, and among them the fifteen handler attributes, in reading order; any
// other attribute of an item means nothing. A macro reads only "command".
std::span<const char* const> itemAttributeNames();
std::span<const char* const> handlerAttributeNames();

// The attribute's text, or `fallback` when it is absent.
std::string readAttribute(const XmlElement& element, const std::string& name, const std::string& fallback);

// The attribute read as a decimal number ("12.5px" gives 12.5, "abc" 0); `fallback` when absent or empty.
float readNumber(const XmlElement& element, const std::string& name, float fallback);

// The attribute read as a flag: "true" and "TRUE", or a leading integer above 0 ("2" is true, "yes",
// "True", "0" and "-1" are false); `fallback` when absent or empty.
bool readFlag(const XmlElement& element, const std::string& name, bool fallback);

// Attribute text as the rest of the program uses it. The XML reader already delivers UTF-8, so this is
// the identity; it stays as the one place where a conversion would go.
std::string toUtf8(std::string text);

}  // namespace quintora
