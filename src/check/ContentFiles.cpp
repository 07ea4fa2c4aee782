// The probes decode with the same libraries and entry points the player loads through.
#include "check/ContentFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/ModuleSource.h"
#include "audio/Playlist.h"
#include "audio/SampleData.h"
#include "audio/StreamDecoder.h"
#include "gfx/TextureCache.h"
#include "platform/ContentPath.h"
#include "platform/StandardErrorCapture.h"

namespace quintora {

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The same test as the music-folder scan: only these two exact endings are streams.
bool isStreamName(const std::string& path) {
    return path.size() >= 4 && (path.ends_with(".mp3") || path.ends_with(".ogg"));
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

}  // namespace

FileCheck locateContentFile(const std::string& name) {
    FileCheck result;
    std::string asWritten = name;
    std::replace(asWritten.begin(), asWritten.end(), '\\', '/');
    if (name.empty()) {
        result.status = FileCheck::Status::Missing;
    } else if (!isRegularFile(asWritten)) {
        const std::string resolved = resolveContentPath(name);
        if (isRegularFile(resolved)) {
            result.foundAs = resolved;
        } else {
            result.status = FileCheck::Status::Missing;
        }
    }
    return result;
}

FileCheck ContentFiles::image(const std::string& name) {
    const auto known = images_.find(name);
    if (known != images_.end()) return known->second;
    FileCheck result = locateContentFile(name);
    if (result.status == FileCheck::Status::Fine) {
        // In the player the loader has just decoded the document's images into the texture cache.
        TextureEntry decoded;
        const TextureEntry* image = textureCache().find(name);
        if (image == nullptr) {
            StandardErrorCapture capture;
            if (decodeImageFile(name, decoded)) image = &decoded;
            result.libraryMessages = joined(capture.finish());
        }
        if (image != nullptr) {
            result.width = image->width;
            result.height = image->height;
            result.opaquePixels = std::any_of(image->pixels.begin(), image->pixels.end(),
                                              [](std::uint32_t argb) { return (argb >> 24) != 0; });
        } else {
            result.status = FileCheck::Status::Undecodable;
        }
    }
    return images_.emplace(name, result).first->second;
}

FileCheck ContentFiles::text(const std::string& name) {
    const auto known = texts_.find(name);
    if (known != texts_.end()) return known->second;
    FileCheck result = locateContentFile(name);
    if (result.status == FileCheck::Status::Fine) {
        std::FILE* file = std::fopen(resolveContentPath(name).c_str(), "rb");
        if (file == nullptr) {
            result.status = FileCheck::Status::Undecodable;
        } else {
            std::fclose(file);
        }
    }
    return texts_.emplace(name, result).first->second;
}

FileCheck ContentFiles::soundEffect(const std::string& name) {
    const auto known = sounds_.find(name);
    if (known != sounds_.end()) return known->second;
    FileCheck result = locateContentFile(name);
    if (result.status == FileCheck::Status::Fine) {
        StandardErrorCapture capture;
        if (!SampleData::load(resolveContentPath(name))) result.status = FileCheck::Status::Undecodable;
        result.libraryMessages = joined(capture.finish());
    }
    return sounds_.emplace(name, result).first->second;
}

bool ContentFiles::scanMusic(const std::string& folder, std::map<std::string, std::string>& broken) {
    std::error_code ec;
    const std::string resolved = resolveContentPath(folder);
    if (!std::filesystem::is_directory(resolved, ec)) return false;
    // The player's order and bounds, so that the tracks here are the ones it keeps.
    MusicBudget budget;
    for (const std::string& name : musicFolderFiles(folder)) {
        const std::string path = folder + name;
        if (!budget.admits(path)) {
            musicLeftOut_ = name;
            break;
        }
        const std::string file = (std::filesystem::path(resolved) / name).string();
        std::string log;
        StandardErrorCapture capture;
        const bool loads = isStreamName(path) ? StreamDecoder::open(file) != nullptr
                                              : ModuleSource::load(file, &log) != nullptr;
        const std::string printed = joined(capture.finish());
        if (loads) {
            tracks_.insert(path);
            budget.keep();
        } else {
            std::replace(log.begin(), log.end(), '\n', ';');
            broken.emplace(name, printed.empty() || log.empty() ? printed + log : printed + "; " + log);
        }
    }
    return true;
}

}  // namespace quintora
