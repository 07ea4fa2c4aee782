// The content checker: reads the document exactly as the loader does and reports what cannot work (an
// error) or is valid but suspicious (a warning), each at the line and column of the element or
// attribute that holds it. It builds no scene and needs no window or audio device, so the player can run
// it on every load and `quintora --check` can run it alone.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "check/Finding.h"
#include "platform/XmlDocument.h"

namespace quintora {

// Checks a document already read: every item and its files, every handler line and macro, the cursor
// and the music folder. Paths resolve against the working directory, as the player's do. `file` names
// the document in the findings. `decodeImagesAgain`: the pictures the player's loader decoded are
// decoded once more instead of taken from the texture cache (for when their decoders printed something).
std::vector<Finding> checkDocument(const XmlDocument& document, const std::string& file,
                                   bool decodeImagesAgain = false);

// Every content file the document names, as written, found by the same walk as the findings: pictures,
// texts, sound effects, Execute's files, the cursor and the music folder's files. Empty when the
// document did not load.
std::set<std::string> namedFiles(const XmlDocument& document);

// The finding for a document that did not load: not found (with the path looked for), unreadable, or
// malformed (with the parser's message and position).
Finding loadFailureFinding(const XmlError& error, const std::string& file);

// Reads `path` and checks it; a document that does not load gives its one finding.
std::vector<Finding> checkDocumentFile(const std::string& path, const std::string& file);

// The document as the findings name it: the player's document path, resolved, without doubled slashes.
std::string documentDisplayName();

}  // namespace quintora
