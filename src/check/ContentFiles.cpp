// The probes decode with the same libraries and entry points the player loads through.
#include "check/ContentFiles.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "audio/ModuleSource.h"
#include "audio/SampleData.h"
#include "audio/StreamDecoder.h"
#include "gfx/TextureCache.h"
#include "platform/ContentSource.h"
#include "platform/StandardErrorCapture.h"

namespace quintora {

namespace {

// The same test as the music-folder scan: only these two exact endings are streams.
bool isStreamName(const std::string& path) {
    return path.size() >= 4 && (path.ends_with(".mp3") || path.ends_with(".ogg"));
}

// Whether the source's name for a file is the name as written, separators aside. A source may name it
// from further out (an archive's entry names start with the magazine's top folder), so only the written
// part is compared.
bool spelledAsWritten(std::string resolved, std::string written) {
    std::replace(resolved.begin(), resolved.end(), '\\', '/');
    std::replace(written.begin(), written.end(), '\\', '/');
    if (resolved == written) return true;
    const std::string tail = std::filesystem::path(written).lexically_normal().generic_string();
    const std::string path = std::filesystem::path(resolved).lexically_normal().generic_string();
    return path == tail || (path.size() > tail.size() && path.ends_with("/" + tail));
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

}  // namespace

FileCheck locateContentFile(const std::string& name) {
    FileCheck result;
    const ContentStatus status = contentFileStatus(name);
    if (status != ContentStatus::Found) {
        result.status =
            status == ContentStatus::Outside ? FileCheck::Status::Outside : FileCheck::Status::Missing;
        if (status != ContentStatus::NotFound && status != ContentStatus::Outside)
            result.why = describe(status);
        return result;
    }
    std::string resolved;
    if (contentSource().locate(name, resolved) == ContentStatus::Found && !spelledAsWritten(resolved, name)) {
        result.foundAs = resolved;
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
    return texts_.emplace(name, result).first->second;
}

FileCheck ContentFiles::soundEffect(const std::string& name) {
    const auto known = sounds_.find(name);
    if (known != sounds_.end()) return known->second;
    FileCheck result = locateContentFile(name);
    if (result.status == FileCheck::Status::Fine) {
        StandardErrorCapture capture;
        if (!SampleData::load(name)) result.status = FileCheck::Status::Undecodable;
        result.libraryMessages = joined(capture.finish());
    }
    return sounds_.emplace(name, result).first->second;
}

bool ContentFiles::scanMusic(const std::string& folder, std::map<std::string, std::string>& broken) {
    std::vector<std::string> names;
    if (listContent(folder, names) != ContentStatus::Found) return false;
    for (const std::string& name : names) {
        const std::string path = folder + name;
        musicFiles_.insert(path);
        std::string log;
        StandardErrorCapture capture;
        const bool loads = isStreamName(path) ? StreamDecoder::open(path) != nullptr
                                              : ModuleSource::load(path, &log) != nullptr;
        const std::string printed = joined(capture.finish());
        if (loads) {
            tracks_.insert(path);
        } else {
            std::replace(log.begin(), log.end(), '\n', ';');
            broken.emplace(name, printed.empty() || log.empty() ? printed + log : printed + "; " + log);
        }
    }
    return true;
}

std::set<std::string> ContentFiles::named() const {
    std::set<std::string> names = musicFiles_;
    names.insert(executables_.begin(), executables_.end());
    for (const auto* files : {&images_, &texts_, &sounds_}) {
        for (const auto& [name, check] : *files) names.insert(name);
    }
    return names;
}

}  // namespace quintora
