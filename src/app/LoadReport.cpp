#include "app/LoadReport.h"

#include <algorithm>
#include <cstdio>

#include "check/DocumentChecker.h"
#include "gfx/TextureCache.h"
#include "platform/StandardErrorCapture.h"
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
    // What the decoding libraries print while the pictures decode is held back: the checker reports it
    // as part of its finding about the file, and only what no finding holds is passed on as it was.
    StandardErrorCapture decoders;
    // A reload shows what is on disk now: the pictures and bitmap fonts that changed are read again in
    // place, the unchanged ones stay as they are.
    textureCache().refreshChanged();
    // The pictures decode on the other cores while the loader builds the items that show them.
    textureCache().prefetch(documentImageNames(document));
    // The check takes the texts the loader reads instead of reading them again.
    textFileMemo().start();
    const bool loaded = loadDocumentFrom(document);
    textureCache().endPrefetch();
    const std::vector<std::string> printed = decoders.finish();
    // The pictures decode on several threads at once, so what their decoders printed cannot be told
    // apart by file. Only when something was printed (rarely) are they decoded once more, one by one,
    // for the findings to say which file it was about.
    const std::vector<Finding> findings = checkDocument(document, file, !printed.empty());
    textFileMemo().stop();
    for (const std::string& line : printed) {
        const bool reported = std::any_of(findings.begin(), findings.end(), [&line](const Finding& finding) {
            return finding.message.find(line) != std::string::npos;
        });
        if (!reported) std::fprintf(stderr, "%s\n", line.c_str());
    }
    printFindings(findings, stderr, kFindingsShownOnLoad);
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

bool reloadDocumentWatched(std::vector<std::string>& failure) {
    Finding reason;
    XmlError::Kind kind = XmlError::Kind::None;
    if (loadAndReport(reason, kind)) return true;
    if (kind == XmlError::Kind::None) return false;
    printFindings({reason}, stderr, kFindingsShownOnLoad);
    const int line = reason.at.line > 0 ? reason.at.line : 1;
    const int column = reason.at.column > 0 ? reason.at.column : 1;
    failure.push_back(reason.file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                      reason.message);
    return false;
}

}  // namespace quintora
