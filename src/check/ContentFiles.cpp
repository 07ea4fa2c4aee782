// The probes decode with the same libraries and entry points the player loads through.
#include "check/ContentFiles.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "audio/ModuleSource.h"
#include "audio/Playlist.h"
#include "audio/SampleData.h"
#include "audio/SfxCache.h"
#include "audio/SoundSystem.h"
#include "audio/StreamDecoder.h"
#include "gfx/TextureCache.h"
#include "platform/ContentSource.h"
#include "platform/StandardErrorCapture.h"
#include "scene/Sprite.h"
#include "scene/TextFileMemo.h"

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

FileCheck locateContentFile(const std::string& name, bool opened) {
    FileCheck result;
    std::string located;
    const ContentStatus status = opened ? contentSource().locate(name, located) : contentFileStatus(name);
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
    // In the player the loader has just decoded the document's images into the texture cache; those are
    // not opened again.
    const TextureEntry* image = decodeAgain_ ? nullptr : textureCache().find(name);
    FileCheck result = locateContentFile(name, image != nullptr);
    if (result.status == FileCheck::Status::Fine) {
        TextureEntry decoded;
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
    // A text the loader has read was opened then; only one it has not read is opened here.
    const bool read = textFileMemo().find(name, kMaxTextFileBytes) != nullptr ||
                      textFileMemo().find(name, kMaxTextVisualBytes) != nullptr;
    FileCheck result = locateContentFile(name, read);
    return texts_.emplace(name, result).first->second;
}

FileCheck ContentFiles::soundEffect(const std::string& name) {
    const auto known = sounds_.find(name);
    if (known != sounds_.end()) return known->second;
    // In the player (sound on) the effect cache's decode below opens the file; it is only located here.
    FileCheck result = locateContentFile(name, soundEnabled());
    if (result.status == FileCheck::Status::Fine) {
        StandardErrorCapture capture;
        // In the player (sound on) the effect cache decodes it, once for the check and for playing it.
        const bool loads = soundEnabled() ? sfxCache().loads(name) : SampleData::load(name) != nullptr;
        if (!loads) result.status = FileCheck::Status::Undecodable;
        result.libraryMessages = joined(capture.finish());
    }
    return sounds_.emplace(name, result).first->second;
}

bool ContentFiles::scanMusic(const std::string& folder, std::map<std::string, std::string>& broken) {
    // In the player the Playlist has scanned this folder already and holds every track that loaded; only
    // the files it skipped are probed again, for what their decoder says about them.
    const Playlist& list = playlist();
    const bool scanned = list.scan.done && list.scan.folder == folder;
    if (scanned) {
        for (const auto& track : list.tracks()) tracks_.insert(track->GetName());
    }
    std::vector<std::string> names;
    if (listContent(folder, names) != ContentStatus::Found) return false;
    // The player's order and bounds, so that the tracks here are the ones it keeps.
    MusicBudget budget;
    for (const std::string& name : musicFolderFiles(folder)) {
        const std::string path = folder + name;
        musicFiles_.insert(path);
        if (!budget.admits(path)) {
            musicLeftOut_ = name;
            break;
        }
        if (scanned && list.scan.skipped.count(name) == 0) {
            budget.keep();
            continue;
        }
        std::string log;
        StandardErrorCapture capture;
        const bool loads = isStreamName(path) ? StreamDecoder::open(path) != nullptr
                                              : ModuleSource::load(path, &log) != nullptr;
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

std::set<std::string> ContentFiles::named() const {
    std::set<std::string> names = musicFiles_;
    names.insert(executables_.begin(), executables_.end());
    for (const auto* files : {&images_, &texts_, &sounds_}) {
        for (const auto& [name, check] : *files) names.insert(name);
    }
    return names;
}

}  // namespace quintora
