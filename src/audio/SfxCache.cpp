// The sound-effect cache and PlaySfx. Rewinding the most recent playback before playing sends an effect
// that still sounds back to its start while one more playback starts beside it.
#include "audio/SfxCache.h"

#include <algorithm>

#include "audio/SampleData.h"
#include "audio/SoundSystem.h"
#include "scene/SceneState.h"

namespace quintora {

SoundSample* SfxCache::find(const std::string& name) const {
    const auto it = std::find_if(
        samples_.begin(), samples_.end(),
        [&name](const std::unique_ptr<SoundSample>& sample) { return sample->GetName() == name; });
    return it == samples_.end() ? nullptr : it->get();
}

SoundSample* SfxCache::add(const std::string& name) {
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
    decoded_.clear();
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
