#pragma once

// The lobby road as the screens' tests take it: the screens draw on a
// recording renderer as large as the logical screen, the manager reads its
// input from the headless window a frame pumps, and a keeper named Ember
// waits in slot 0.

#include "client/testkit/LobbyFixture.h"
#include "ui/ScreenBox.h"
#include "ui/testkit/RecordingRenderer.h"

namespace Lumra::LobbyTest {

class RecordedRoadTest : public LobbyRoadTest {
protected:
    cRenderer& Renderer() override { return renderer; }

    void SetUp() override
    {
        LogicalScreenSize() = logical;
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager->SetPlatform(&window, nullptr);
        frameWindow = &window;
        MakeCharacter(u"Ember");
    }
    void TearDown() override
    {
        LobbyRoadTest::TearDown();
        LogicalScreenSize() = {};
    }

    LogicalSize logical{1280, 960};
    cRecordingRenderer renderer{1280, 960};
};

// The same road for screens that draw dragons and portraits: the bone images
// their skeletons load lie beside ResourceFiles.
class RecordedPuppetRoadTest : public RecordedRoadTest {
protected:
    void SetUp() override
    {
        RecordedRoadTest::SetUp();
        if (!HasFatalFailure()) {
            LinkBoneImages();
        }
    }
};

} // namespace Lumra::LobbyTest
