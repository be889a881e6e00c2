#pragma once

// The client's process-wide pieces put back as a test found them, so that the
// next test of the same program starts clean.

#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

namespace Lumra::TestKit {

// The UI's boxes and shaders released and its renderer taken away.
inline void ReleaseClientUi()
{
    cSingleTone<cUIManager>::GetInstance()->Release();
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
    GetUIShaderManager()->Release();
}

// The UI released as above, no receiver left on the client's socket and the
// in-process packet queues emptied.
inline void ResetClientSingletons()
{
    ReleaseClientUi();
    GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
    GetVirtualNetwork()->Clear();
}

} // namespace Lumra::TestKit
