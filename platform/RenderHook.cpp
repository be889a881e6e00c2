/*
 * Logs each renderer call in the order it comes, for tests to compare; Initialize and BeginFrame
 * then answer with a settable flag, so a call made to fail is logged too.
 */
#include "platform/RenderHook.h"

namespace Lumra {

bool cRecordingRenderHook::Initialize(std::uint32_t width, std::uint32_t height)
{
    m_calls.push_back("Initialize " + std::to_string(width) + " " + std::to_string(height));
    return initializeResult;
}

bool cRecordingRenderHook::Release()
{
    m_calls.push_back("Release");
    return true;
}

bool cRecordingRenderHook::BeginFrame()
{
    m_calls.push_back("BeginFrame");
    return beginFrameResult;
}

bool cRecordingRenderHook::EndFrame()
{
    m_calls.push_back("EndFrame");
    return true;
}

bool cRecordingRenderHook::Present()
{
    m_calls.push_back("Present");
    return true;
}

} // namespace Lumra
