#pragma once

// What nearly every control test starts from: a recording renderer as the
// interface's root, and after the test every box the manager queued and every
// effect the controls loaded let go, so the next test starts clean.

#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Lumra::TestKit {

// The game's clock, turned by hand.
class cControlClock : public cClockSource {
public:
    std::uint32_t Now() override { return now; }
    std::uint32_t now = kGameClockStart;
};

class UiRootFixture : public ::testing::Test {
protected:
    // `kind` as the manager takes it: 0 is the GL renderer's vertex order.
    explicit UiRootFixture(int kind = 0, std::uint32_t width = 640, std::uint32_t height = 480)
        : renderer{width, height}, m_kind(kind)
    {
    }
    void SetUp() override { Manager().SetRenderer(&renderer, m_kind); }
    void TearDown() override
    {
        Manager().Release();
        Manager().SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
    }
    static cUIManager& Manager() { return *cSingleTone<cUIManager>::GetInstance(); }

    cRecordingRenderer renderer;

private:
    int m_kind;
};

// The same with the game's clock in the test's hand.
class UiClockFixture : public UiRootFixture {
protected:
    using UiRootFixture::UiRootFixture;
    void SetUp() override
    {
        UiRootFixture::SetUp();
        SetClockSource(&clock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        UiRootFixture::TearDown();
    }

    cControlClock clock;
};

} // namespace Lumra::TestKit
