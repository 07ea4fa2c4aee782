// The player's document loads with diagnostics: the checker's findings go to standard error (never to
// standard output, whose lines are fixed), at most a screenful of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quintora {

// About a screenful: more findings are only counted.
inline constexpr std::size_t kFindingsShownOnLoad = 20;

// The start-up load: reads the document, builds the scene and prints the findings. False when the
// document does not load; `messageBoxText` then holds the box's text: "Mag data corrupted" (or, for a
// missing document, that it was not found) with the file, line, column and reason below it.
bool loadDocumentReporting(std::string& messageBoxText);

// The reload key: reads the new document completely before anything is discarded. When it does not
// load, the running scene, timers and macros stay and the reason goes to standard error; otherwise the
// pictures and fonts whose files changed are read again and the scene is replaced as at start-up.
bool reloadDocumentKeepingView();

// The watch mode's reload: as reloadDocumentKeepingView, and when the document does not load, the
// findings that say why also come back in `failure` as "FILE:LINE:COLUMN: message" lines.
bool reloadDocumentWatched(std::vector<std::string>& failure);

}  // namespace quintora
