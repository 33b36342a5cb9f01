// A windowed engine on the test's virtual display: a hidden 540 x 960 window, the GL renderer
// hooked to a stepped-clock engine, and helpers to draw a frame and read its pixels back.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/object/scene_manager.h"
#include "platform/render/game_window.h"
#include "platform/render/gl_renderer.h"
#include "platform/resources/resources.h"

struct Pixel {
    int r, g, b;
    float Luminance() const { return (0.3f * r + 0.59f * g + 0.11f * b) / 255.0f; }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WindowOptions options;
        options.hidden = true;
        window = platform::GameWindow::Open(options);
        ASSERT_NE(window, nullptr) << "the window tests need a display (scripts/with-display)";
        platform::EngineOptions engineOptions;
        engineOptions.headless = false;
        engineOptions.steppedClock = true;
        engine = std::make_unique<platform::Engine>(engineOptions);
        window->UpdateViewport();
        renderer = std::make_unique<platform::GlRenderer>(*window);
        ASSERT_TRUE(renderer->Init(platform::Resources::Root()));
        engine->SetPresenter(renderer.get());
    }
    void TearDown() override {
        if (engine) engine->SetPresenter(nullptr);
        renderer.reset();
        engine.reset();
        window.reset();
    }

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
    // Runs frames and reads the last one back.
    void Draw(int frames = 1) {
        engine->RunFrames(frames);
        window->ReadFrame(pixels);
        window->SwapBuffers();
    }
    int width() const { return window->viewport().width; }
    int height() const { return window->viewport().height; }
    // Screen pixels with the origin at the bottom left, as the engine's screen points are.
    Pixel At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(height() - 1 - y) * static_cast<std::size_t>(width()) +
                         static_cast<std::size_t>(x)) *
                        4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<platform::GameWindow> window;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::GlRenderer> renderer;
    std::vector<unsigned char> pixels;
};
