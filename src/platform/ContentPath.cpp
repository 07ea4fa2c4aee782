/*
 * Turns a content path with backslashes or the wrong letter case into one that exists on disk. A
 * path that exists once its slashes are converted is returned at once; otherwise each component is
 * looked up in the folder resolved so far, so "Pics\Logo.PNG" can become "pics/logo.png".
 */
#include "platform/ContentPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quintora {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The entry of `folder` whose name equals `name` without regard to case, or "" when none does.
std::string matchInFolder(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    std::vector<std::string> candidates;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name)) candidates.push_back(entry);
    }
    if (candidates.empty()) return "";
    // Directory order is unspecified, so sorting makes the choice repeatable: "A.png" wins over
    // "a.png".
    std::sort(candidates.begin(), candidates.end());
    return candidates.front();
}

}  // namespace

std::string resolveContentPath(const std::string& path) {
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');

    std::error_code ec;
    if (converted.empty() || std::filesystem::exists(converted, ec)) return converted;

    // Walk the components, keeping each one that exists as written and matching the others by case.
    std::filesystem::path resolved;
    bool absolute = converted.front() == '/';
    if (absolute) resolved = "/";
    std::size_t start = absolute ? 1 : 0;
    while (start <= converted.size()) {
        std::size_t slash = converted.find('/', start);
        std::string part =
            converted.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // One past the size ends the loop after the last component.
        start = slash == std::string::npos ? converted.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            resolved /= part;
            continue;
        }
        std::filesystem::path candidate = resolved / part;
        // An exact match wins over one differing in case.
        if (!std::filesystem::exists(candidate, ec)) {
            std::string match = matchInFolder(resolved, part);
            // One unmatched component drops the partial result: the caller gets the whole path as
            // written, with only its slashes converted.
            if (match.empty()) return converted;
            candidate = resolved / match;
        }
        resolved = candidate;
    }
    return resolved.string();
}

}  // namespace quintora
