// The archive page's way in for a zipped magazine: the page writes the archive into the module's file
// system and has it unpacked here, by the same reader and with the same refusals as on the desktop, into
// a folder it then treats like a downloaded magazine.
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/JsonText.h"
#include "platform/MagazineArchive.h"

// Unpacks the archive file `archive` into the folder `folder`. Gives JSON: {"files": [paths below the
// folder], "refused": [messages]} or {"error": message} for an archive that is no magazine. The text lives
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quintora_unpack_archive(const char* archive, const char* folder) {
    static std::string result;
    std::ifstream in(archive, std::ios::binary);
    std::string whyNot;
    auto magazine =
        quintora::MagazineArchive::fromBytes(std::string(std::istreambuf_iterator<char>(in), {}), whyNot);
    if (!magazine) {
        result = "{\"error\": " + quintora::jsonString(whyNot) + "}";
        return result.c_str();
    }
    std::string files, refused;
    for (const std::string& path : magazine->files()) {
        std::string bytes;
        if (!magazine->read(path, bytes, whyNot)) {
            refused += (refused.empty() ? "" : ", ") + quintora::jsonString(whyNot);
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(folder) / path;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        std::ofstream(target, std::ios::binary) << bytes;
        files += (files.empty() ? "" : ", ") + quintora::jsonString(path);
    }
    for (const quintora::ArchiveFinding& finding : magazine->findings())
        refused +=
            (refused.empty() ? "" : ", ") + quintora::jsonString(finding.entry + " " + finding.message);
    result = "{\"files\": [" + files + "], \"refused\": [" + refused + "]}";
    return result.c_str();
}

// The limits the unpacking keeps to, as JSON: {"entries", "totalBytes", "entryBytes"}. The page holds a
// folder it reads to them before it packs the folder for the unpacking.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quintora_archive_limits() {
    static std::string result;
    const quintora::ArchiveLimits limits;
    result = "{\"entries\": " + std::to_string(limits.entries) +
             ", \"totalBytes\": " + std::to_string(limits.totalBytes) +
             ", \"entryBytes\": " + std::to_string(limits.entryBytes) + "}";
    return result.c_str();
}
