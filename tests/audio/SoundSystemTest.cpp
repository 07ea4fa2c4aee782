// InitSound with the Sound setting off and on; on, the real SDL device (the dummy driver) with its
// callback and decode worker running while the main thread drives a stream.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "audio/Mixer.h"
#include "audio/MusicStream.h"
#include "audio/SoundSystem.h"

namespace quintora::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class SoundSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void TearDown() override {
        CaptureStdout();
        releaseSounds();
        GetCapturedStdout();
        installMixer(nullptr, false);
    }
};

TEST_F(SoundSystemTest, SoundOffTouchesNothing) {
    CaptureStdout();
    InitSound(false);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(soundEnabled());
    EXPECT_EQ(activeMixer(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundSystemTest, SoundOnOpensTheDeviceAndStreamsPlayThroughIt) {
    CaptureStdout();
    InitSound(true);
    EXPECT_EQ(GetCapturedStdout(), "Init BASS\n");
    ASSERT_NE(activeMixer(), nullptr);
    EXPECT_TRUE(soundEnabled());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    CaptureStdout();
    MusicStream stream(fixture("long.ogg"));
    GetCapturedStdout();
    ASSERT_TRUE(stream.IsLoaded());
    ASSERT_TRUE(stream.Play(true));
    // The main thread keeps seeking and asking while the callback mixes and the worker decodes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    float reached = 0;
    bool sought = false;
    while (reached < 0.1f && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reached = stream.GetPosition();
        if (reached > 0.05f && !sought) {
            sought = stream.SetPosition(0.02f);
            EXPECT_LT(stream.GetPosition(), 0.03f);
        }
    }
    EXPECT_TRUE(sought);
    EXPECT_GE(reached, 0.1f) << "the device consumed the stream";
    EXPECT_TRUE(stream.IsPlaying());
}

}  // namespace
}  // namespace quintora::testing
