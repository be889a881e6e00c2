#pragma once

namespace Lumra {

// The program that stands in for fixed-function drawing: transforms by
// world x view x projection (row vectors) or takes pre-transformed pixel
// positions, lights with light 0 and the global ambient, and combines the
// vertex colour with stage 0's texture as the texture stage states say.
extern const char* const kFixedVertexSource;
extern const char* const kFixedFragmentSource;

// Attribute locations every program of the renderer uses.
enum eGLAttribute : unsigned {
    kAttribPosition = 0,
    kAttribColor = 1,
    kAttribTexCoord0 = 2,
    kAttribNormal = 3,
    kAttribTexCoord1 = 4,
};

// Compiles and links; on failure returns 0 and fills log.
unsigned BuildGLProgram(const char* vertex, const char* fragment, char* log, int logSize);

} // namespace Lumra
