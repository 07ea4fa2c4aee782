// Opening a content file in the browser: a new tab on the file as the server holds it. The magazine's
// files lie beside the page under the same relative paths as in the file system the player reads, so the
// resolved path is also the file's address relative to the page. Only regular files inside the magazine
// (relative paths without "..") are opened.
#include "platform/Opener.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <system_error>

#include "platform/ContentSource.h"

namespace quintora {

namespace {

// With "noopener" the browser gives no handle back, so a blocked pop-up cannot be told from an opened one.
// Each part of the path is escaped, so that a name holding "#", "?" or ":" stays a file name and never
// becomes a fragment, a query or a scheme.
EM_JS(void, openTab, (const char* path), {
    const address = UTF8ToString(path).split("/").map(encodeURIComponent).join("/");
    window.open(address, "_blank", "noopener");
});

bool insideMagazine(const std::filesystem::path& path) {
    if (path.is_absolute()) return false;
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

bool openWithDesktop(const std::string& path) {
    std::string name;
    if (contentSource().locate(path, name) != ContentStatus::Found) return false;
    const std::filesystem::path resolved = name;
    std::error_code error;
    if (!insideMagazine(resolved.lexically_normal()) || !std::filesystem::is_regular_file(resolved, error))
        return false;
    openTab(resolved.lexically_normal().c_str());
    return true;
}

}  // namespace quintora
