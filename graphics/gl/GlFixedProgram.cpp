/*
 * Holds the GLSL sources that imitate fixed-function drawing and the builder that turns a vertex
 * and a fragment source into a linked program. The vertex stage produces position, lit colour and
 * texture coordinates, and the fragment stage combines colour and texel. BuildGLProgram compiles
 * both, fixes the attribute locations, links, and returns 0 with nothing left behind when a step
 * fails.
 */
#include "graphics/gl/GlFixedProgram.h"

#include <epoxy/gl.h>

#include <cstring>

namespace Lumra {

// Vectors stand left of the matrices, as row vectors. Pre-transformed pixels are mapped through
// the viewport: in 800 x 600 at the origin, (400, 300) becomes (0, 0) and (0, 0) becomes (-1, 1).
// They are then multiplied by w, which GL's own division undoes, so that interpolation still
// follows perspective. With lighting on, a vertex colour replaces the material's diffuse, and the
// light direction is negated because it points away from the light. A vertex without a normal gets
// the ambient parts but no diffuse light.
const char* const kFixedVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aTexCoord0;
layout(location = 3) in vec3 aNormal;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform bool uPretransformed;
uniform vec4 uViewport; // x, y, width, height in pixels
uniform float uFlipY;
uniform bool uLighting;
uniform bool uHasColor;
uniform bool uHasNormal;
uniform vec4 uAmbient;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialEmissive;
uniform bool uLight0;
uniform vec3 uLightDirection;
uniform vec4 uLightDiffuse;
uniform vec4 uLightAmbient;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    vec4 diffuse = uHasColor ? aColor : vec4(1.0);
    if (uPretransformed) {
        // Pixel positions from the top-left corner, depth 0..1, 1/w.
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                        1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);
        gl_Position = vec4(ndc * w, aPosition.z * w, w);
    } else {
        vec4 world = vec4(aPosition.xyz, 1.0) * uWorld;
        gl_Position = world * uView * uProjection;
    }
    if (uLighting) {
        vec4 material = uHasColor ? diffuse : uMaterialDiffuse;
        vec3 lit = uMaterialEmissive.rgb + uAmbient.rgb * uMaterialAmbient.rgb;
        if (uLight0) {
            vec3 normal = uHasNormal ? normalize((vec4(aNormal, 0.0) * uWorld).xyz) : vec3(0.0);
            lit += uLightAmbient.rgb * uMaterialAmbient.rgb;
            lit += uLightDiffuse.rgb * material.rgb * max(dot(normal, -normalize(uLightDirection)), 0.0);
        }
        vColor = vec4(clamp(lit, 0.0, 1.0), material.a);
    } else {
        vColor = diffuse;
    }
    vTexCoord = aTexCoord0.xy;
    // Depth 0..1 becomes GL's -1..1; texture targets keep row 0 on top.
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
    gl_Position.y *= uFlipY;
}
)";

// Colour and alpha are combined separately, so one may come from the texture and the other from
// the vertex. Any operation besides 2 and 3 multiplies, and without a texture both are ignored.
const char* const kFixedFragmentSource = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform int uColorOp; // 2 texture, 3 diffuse, 4 modulate
uniform int uAlphaOp;
out vec4 fragColor;
vec4 Combine(int op, vec4 texel, vec4 diffuse)
{
    if (op == 2) return texel;
    if (op == 3) return diffuse;
    return texel * diffuse;
}
void main()
{
    if (!uHasTexture) {
        fragColor = vColor;
        return;
    }
    vec4 texel = texture(uTexture, vTexCoord);
    fragColor = vec4(Combine(uColorOp, texel, vColor).rgb, Combine(uAlphaOp, texel, vColor).a);
}
)";

namespace {
// Returns 0 on failure, after taking the log, which has to be read before the shader is deleted.
GLuint Compile(GLenum kind, const char* source, char* log, int logSize)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (log != nullptr && logSize > 0) {
            glGetShaderInfoLog(shader, logSize, nullptr, log);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

unsigned BuildGLProgram(const char* vertex, const char* fragment, char* log, int logSize)
{
    // Emptied first, so a successful build leaves an empty string.
    if (log != nullptr && logSize > 0) {
        log[0] = '\0';
    }
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log, logSize);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log, logSize);
    if (fs == 0) {
        // The vertex shader already exists here and would leak.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect only at the next link, so they come before it. Names a source lacks do
    // no harm: the fixed one has no aTexCoord1.
    glBindAttribLocation(program, kAttribPosition, "aPosition");
    glBindAttribLocation(program, kAttribColor, "aColor");
    glBindAttribLocation(program, kAttribTexCoord0, "aTexCoord0");
    glBindAttribLocation(program, kAttribNormal, "aNormal");
    glBindAttribLocation(program, kAttribTexCoord1, "aTexCoord1");
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program, so neither outcome of
    // the link has to delete them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (log != nullptr && logSize > 0) {
            glGetProgramInfoLog(program, logSize, nullptr, log);
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace Lumra
