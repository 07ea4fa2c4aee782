#include "platform/ContentPath.h"

#include <algorithm>
#include <exception>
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

// Paths from and to the UTF-8 of content names. A narrow string is in the system's code page for
// std::filesystem on Windows (where a name outside it does not convert at all), and the bytes as they
// are on Linux; the UTF-8 forms read the same on both.
std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string textOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The entry of `folder` whose name equals `name` without regard to case, or "" when none does.
std::string matchInFolder(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    std::vector<std::string> candidates;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = textOf(it->path().filename());
        if (sameIgnoringCase(entry, name)) candidates.push_back(entry);
    }
    if (candidates.empty()) return "";
    std::sort(candidates.begin(), candidates.end());
    return candidates.front();
}

// Walks the components of `converted`, keeping each one that exists as written and matching the others
// by case.
std::string resolveByComponents(const std::string& converted) {
    std::error_code ec;
    if (converted.empty() || std::filesystem::exists(pathOf(converted), ec)) return converted;

    std::filesystem::path resolved;
    bool absolute = converted.front() == '/';
    if (absolute) resolved = "/";
    std::size_t start = absolute ? 1 : 0;
    while (start <= converted.size()) {
        std::size_t slash = converted.find('/', start);
        std::string part =
            converted.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? converted.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            resolved /= part;
            continue;
        }
        std::filesystem::path candidate = resolved / pathOf(part);
        if (!std::filesystem::exists(candidate, ec)) {
            std::string match = matchInFolder(resolved, part);
            if (match.empty()) return converted;
            candidate = resolved / pathOf(match);
        }
        resolved = candidate;
    }
    return textOf(resolved);
}

}  // namespace

std::string resolveContentPath(const std::string& path) {
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    // Bytes that are no UTF-8 name no file on Windows, whose conversion refuses them by throwing.
    try {
        return resolveByComponents(converted);
    } catch (const std::exception&) {
        return converted;
    }
}

}  // namespace quintora
