// The loading screen paced by a fake clock: how often it draws over loads of different speeds, and a
// close or quit request acted on in the middle of a load.
#include <gtest/gtest.h>

#include <vector>

#include "AppFixture.h"
#include "FakeInput.h"
#include "app/LoadingScreen.h"

namespace quintora::apptest {
namespace {

class LoadingScreenTest : public AppTest {
  protected:
    LoadingScreen screen(std::uint32_t refreshMs) {
        return LoadingScreen(
            app, clock, events,
            [this](int progress) {
                drawn.push_back({clock.time, progress});
            },
            [this] { ++ended; }, refreshMs);
    }
    struct Drawing {
        std::uint32_t at;
        int progress;
    };
    FakeClock clock;
    FakeEvents events;
    std::vector<Drawing> drawn;
    int ended = 0;
};

TEST(RefreshPeriod, RoundsUpAndAssumesSixtyHertzWhenUnknown) {
    EXPECT_EQ(refreshPeriodMs(60), 17u);
    EXPECT_EQ(refreshPeriodMs(0), 17u);
    EXPECT_EQ(refreshPeriodMs(-1), 17u);
    EXPECT_EQ(refreshPeriodMs(144), 7u);
    EXPECT_EQ(refreshPeriodMs(50), 20u);
}

TEST_F(LoadingScreenTest, DrawsAtMostOncePerRefreshAndAlwaysAtStartAndEnd) {
    struct Case {
        std::uint32_t refreshMs;
        std::uint32_t itemMs;  // what the loader spends per item
        int items;
        int expectedFrames;
    } cases[] = {
        {17, 0, 20000, 2},            // an instant load: the first and the final picture only
        {17, 1, 10000, 1 + 588 + 1},  // 10 s of loading at no more than 60 frames a second
        {7, 1, 1000, 1 + 142 + 1},    // a faster display draws more often, still once per refresh
        {17, 40, 50, 50 + 1},         // a loader slower than the display: every pump draws
    };
    for (const Case& c : cases) {
        drawn.clear();
        clock.time = 1000;
        LoadingScreen loading = screen(c.refreshMs);
        for (int i = 0; i < c.items; ++i) {
            loading.pump();
            clock.time += c.itemMs;
            loading.advance(65535 / c.items);
        }
        loading.finish();
        ASSERT_EQ(static_cast<int>(drawn.size()), c.expectedFrames) << c.refreshMs << " " << c.itemMs;
        EXPECT_EQ(loading.framesDrawn(), c.expectedFrames);
        EXPECT_EQ(drawn.front().at, 1000u);
        EXPECT_EQ(drawn.front().progress, 0) << "the first picture shows the empty bar";
        EXPECT_EQ(drawn.back().progress, loading.progress()) << "the last picture shows where loading ended";
        for (std::size_t i = 1; i + 1 < drawn.size(); ++i) {
            EXPECT_GE(drawn[i].at - drawn[i - 1].at, c.refreshMs) << "frame " << i;
        }
    }
    EXPECT_EQ(ended, 0);
}

TEST_F(LoadingScreenTest, CloseOrQuitDuringALoadEndsTheRunAtOnce) {
    for (InputEvent::Type request : {InputEvent::Type::CloseRequest, InputEvent::Type::Quit}) {
        sceneState().quitRequested = false;
        ended = 0;
        drawn.clear();
        LoadingScreen loading = screen(17);
        for (int i = 0; i < 100; ++i) {
            if (i == 40) {
                events.send(request);
                events.move(5, 5);  // still waiting behind the request
            }
            clock.time += 20;
            loading.pump();
            if (ended) break;
        }
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(drawn.size(), 40u) << "the pump that saw the request drew nothing";
        EXPECT_EQ(events.queue.size(), 1u) << "the run ends before any later event is handled";
    }
}

TEST_F(LoadingScreenTest, EventsAreFetchedOncePerMillisecond) {
    LoadingScreen loading = screen(17);
    loading.pump();
    events.send(InputEvent::Type::CloseRequest);
    for (int i = 0; i < 1000; ++i) loading.pump();  // items built within the same millisecond
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(events.queue.size(), 1u);
    clock.time += 1;
    loading.pump();
    EXPECT_EQ(ended, 1) << "the next millisecond hands the request over";
}

TEST_F(LoadingScreenTest, BarStaysWithinItsRange) {
    LoadingScreen loading = screen(17);
    loading.advance(70000);
    EXPECT_EQ(loading.progress(), 65535);
    loading.advance(-80000);
    EXPECT_EQ(loading.progress(), 0);
}

}  // namespace
}  // namespace quintora::apptest
