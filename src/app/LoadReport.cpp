#include "app/LoadReport.h"

#include <cstdio>

#include "check/DocumentChecker.h"
#include "gfx/TextureCache.h"
#include "platform/XmlDocument.h"
#include "scene/TextFileMemo.h"
#include "script/DocumentLoader.h"

namespace quintora {

namespace {

// Loads the document when it parses and prints what the checker finds in it; `failure` receives the
// reason when it does not parse.
bool loadAndReport(Finding& failure, XmlError::Kind& kind) {
    const std::string file = documentDisplayName();
    XmlDocument document;
    if (!document.load(kDocumentPath)) {
        failure = loadFailureFinding(document.error(), file);
        kind = document.error().kind;
        return false;
    }
    // The pictures decode on the other cores while the loader builds the items that show them.
    textureCache().prefetch(documentImageNames(document));
    // The check takes the texts the loader reads instead of reading them again.
    textFileMemo().start();
    const bool loaded = loadDocumentFrom(document);
    textureCache().endPrefetch();
    printFindings(checkDocument(document, file), stderr, kFindingsShownOnLoad);
    textFileMemo().stop();
    return loaded;
}

}  // namespace

bool loadDocumentReporting(std::string& messageBoxText) {
    Finding failure;
    XmlError::Kind kind = XmlError::Kind::None;
    if (loadAndReport(failure, kind)) return true;
    messageBoxText =
        std::string(kind == XmlError::Kind::NotFound ? "Mag data not found" : "Mag data corrupted") + "\n" +
        formatFinding(failure);
    return false;
}

bool reloadDocumentKeepingView() {
    Finding failure;
    XmlError::Kind kind = XmlError::Kind::None;
    if (loadAndReport(failure, kind)) return true;
    if (kind != XmlError::Kind::None) printFindings({failure}, stderr, kFindingsShownOnLoad);
    return false;
}

}  // namespace quintora
