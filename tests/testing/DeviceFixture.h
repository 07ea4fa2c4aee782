// A test fixture with the real graphics device: a hidden 1024 x 768 window on the dummy video driver, the
// software renderer, and the batch, fonts and line, all torn down again after each test together with the
// texture cache. Scene and app tests derive from it to draw and read the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/GraphicsDevice.h"
#include "testing/TestImage.h"

struct SDL_Window;

namespace quintora::test {

class DeviceFixture : public ::testing::Test {
  protected:
    // Uses the dummy video driver and the software renderer unless the environment names others.
    void SetUp() override;
    void TearDown() override;

    GraphicsDevice& device() { return graphics(); }
    SDL_Window* window() const { return window_; }
    // The back buffer as drawn so far.
    TestImage backBuffer();
    // A fresh folder for files the test makes; removed with its contents in TearDown.
    const std::string& tempDir();

  private:
    SDL_Window* window_ = nullptr;
    std::string tempDir_;
};

}  // namespace quintora::test
