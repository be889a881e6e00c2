/*
 * Routes each kind of buffer to the renderer's matching vertex or index calls, so a template over
 * both kinds can use the same two names.
 */
#include "graphics/VertexBuffer.h"

#include "graphics/Renderer.h"

namespace Lumra {

void cShapedVertexBuffer::MakeCurrentOn(cRenderer& renderer)
{
    renderer.SetCurrentVertexBuffer(this);
}

void cShapedVertexBuffer::LeaveRenderer(cRenderer& renderer)
{
    renderer.OnVertexBufferReleased(this);
}

void cShapedIndexBuffer::MakeCurrentOn(cRenderer& renderer)
{
    renderer.SetCurrentIndexBuffer(this);
}

void cShapedIndexBuffer::LeaveRenderer(cRenderer& renderer)
{
    renderer.OnIndexBufferReleased(this);
}

} // namespace Lumra
