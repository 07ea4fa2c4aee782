// Decoding ahead on worker threads with a decode that only records its calls: every picture is decoded
// exactly once whoever gets to it first, the asker never waits for a picture nobody decodes, and the
// memory of pictures decoded ahead stays bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "gfx/ImagePrefetch.h"

namespace quintora {
namespace {

struct RecordingDecode {
    std::mutex mutex;
    std::map<std::string, int> calls;
    std::size_t pixelsEach = 16;

    ImagePrefetch::Decode decode() {
        return [this](const std::string& path, TextureEntry& entry) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++calls[path];
            }
            entry.width = static_cast<int>(path.size());
            entry.height = 1;
            entry.pixels.assign(pixelsEach, static_cast<std::uint32_t>(path.size()));
            return path.find("broken") == std::string::npos;
        };
    }
};

TEST(ImagePrefetch, EveryPictureIsDecodedOnceWhoeverComesFirst) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 64; ++i) pictures.push_back("p" + std::to_string(i) + ".png");
    std::vector<std::string> paths = pictures;
    paths.push_back("p3.png");  // named twice, decoded once
    paths.push_back("broken.png");
    for (unsigned workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        RecordingDecode recording;
        ImagePrefetch prefetch;
        prefetch.start(paths, recording.decode(), workers);
        // Asked for from the back, so that the asker meets queued, busy and finished pictures.
        for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
            TextureEntry entry;
            bool prefetched = false;
            EXPECT_TRUE(prefetch.take(*it, entry, prefetched)) << *it;
            EXPECT_TRUE(prefetched) << *it;
            EXPECT_EQ(entry.width, static_cast<int>(it->size())) << *it;
            EXPECT_EQ(entry.pixels.size(), recording.pixelsEach) << *it;
        }
        TextureEntry entry;
        bool prefetched = false;
        EXPECT_FALSE(prefetch.take("broken.png", entry, prefetched));
        EXPECT_TRUE(prefetched) << "a picture that does not decode is a result too";
        EXPECT_FALSE(prefetch.take("p0.png", entry, prefetched));
        EXPECT_FALSE(prefetched) << "taken already: the caller decodes it again itself";
        EXPECT_FALSE(prefetch.take("other.png", entry, prefetched));
        EXPECT_FALSE(prefetched) << "never asked for";
        prefetch.stop();
        for (const auto& [path, count] : recording.calls) EXPECT_EQ(count, 1) << path;
        EXPECT_EQ(recording.calls.size(), 65u);
    }
}

TEST(ImagePrefetch, WorkersStopAheadOnceTheHeldPicturesFillTheirShare) {
    RecordingDecode recording;
    recording.pixelsEach = ImagePrefetch::kMaxHeldBytes / 4 / 4;  // four pictures fill the share
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) paths.push_back("big" + std::to_string(i) + ".png");
    ImagePrefetch prefetch;
    prefetch.start(paths, recording.decode(), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        std::lock_guard<std::mutex> lock(recording.mutex);
        // Each of the three workers may finish the picture it began when the share filled.
        EXPECT_LE(recording.calls.size(), 4u + 3u);
    }
    // Taking one frees room for more; stopping drops the rest without waiting for them.
    TextureEntry entry;
    bool prefetched = false;
    EXPECT_TRUE(prefetch.take("big0.png", entry, prefetched));
    prefetch.stop();
    std::lock_guard<std::mutex> lock(recording.mutex);
    EXPECT_LT(recording.calls.size(), paths.size());
}

}  // namespace
}  // namespace quintora
