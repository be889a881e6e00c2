#pragma once

namespace Lumra {

// The OpenGL version of the current context as 10 * major + minor (33 for
// 3.3); 0 while no context is current.
int GlContextVersion();

} // namespace Lumra
