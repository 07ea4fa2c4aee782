// The sound-effect cache and PlaySfx. Rewinding the most recent playback before playing sends an effect
// that still sounds back to its start while one more playback starts beside it.
#include "audio/SfxCache.h"

#include <sys/stat.h>

#include <algorithm>

#include "audio/SampleData.h"
#include "audio/SoundSystem.h"
#include "platform/ContentSource.h"
#include "scene/SceneState.h"

namespace quintora {

namespace {

// Size and modification time of the file an effect name leads to; empty when there is none.
std::string fileVersion(const std::string& name) {
    std::string path;
    if (contentSource().locate(name, path) != ContentStatus::Found) return std::string();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::string();
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

SoundSample* SfxCache::find(const std::string& name) const {
    const auto it = std::find_if(
        samples_.begin(), samples_.end(),
        [&name](const std::unique_ptr<SoundSample>& sample) { return sample->GetName() == name; });
    return it == samples_.end() ? nullptr : it->get();
}

SoundSample* SfxCache::add(const std::string& name) {
    versions_[name] = fileVersion(name);
    const auto decoded = decoded_.find(name);
    if (decoded != decoded_.end()) {
        samples_.push_back(std::make_unique<SoundSample>(name, std::move(decoded->second)));
        decoded_.erase(decoded);
    } else {
        samples_.push_back(std::make_unique<SoundSample>(name));
    }
    samples_.back()->SetLoop(false);
    return samples_.back().get();
}

bool SfxCache::loads(const std::string& name) {
    if (SoundSample* sample = find(name)) return sample->IsLoaded();
    const auto decoded = decoded_.find(name);
    if (decoded != decoded_.end()) return decoded->second != nullptr;
    std::shared_ptr<const SampleData> data = SampleData::load(name);
    const bool loaded = data != nullptr;
    decoded_.insert_or_assign(name, std::move(data));
    return loaded;
}

void SfxCache::clear() {
    while (!samples_.empty()) samples_.pop_front();
    versions_.clear();
    decoded_.clear();
}

std::size_t SfxCache::dropChanged() {
    // What the check decoded ahead may be of a file that changed since; it is decoded again on request.
    decoded_.clear();
    std::size_t dropped = 0;
    for (auto it = samples_.begin(); it != samples_.end();) {
        const std::string name = (*it)->GetName();
        if (fileVersion(name) == versions_[name]) {
            ++it;
            continue;
        }
        versions_.erase(name);
        it = samples_.erase(it);
        ++dropped;
    }
    return dropped;
}

SfxCache& sfxCache() {
    // Samples reach the mixer when they are destroyed: the sound state is made first so that it
    // outlives the cache.
    soundEnabled();
    static SfxCache cache;
    return cache;
}

bool PlaySfx(std::string args, Vec3, Item*) {
    if (!soundEnabled()) return true;
    SfxCache& cache = sfxCache();
    SoundSample* sample = cache.find(args);
    if (sample == nullptr) {
        sample = cache.add(args);
        if (sceneState().documentLoading) return false;
    }
    sample->SetPosition(0.0f);
    sample->Play(true);
    return true;
}

}  // namespace quintora
