#version 330 core
// The UI box: one textured, coloured quad. Positions are multiplied as row
// vectors (position * matrix), the game's convention.

uniform mat4 mWVP;
uniform mat4 mWorld;

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord0;

out vec4 vColor;
out vec2 vTexCoord;
// Where the pixel lies on the screen texture (0,0 top-left .. 1,1).
out vec2 vScreenUV;

void main()
{
    gl_Position = vec4(aPosition, 1.0) * mWVP;
    vColor = aColor;
    vTexCoord = aTexCoord0;
    vec2 ndc = gl_Position.xy / gl_Position.w;
    vScreenUV = vec2(0.5 + 0.5 * ndc.x, 0.5 - 0.5 * ndc.y);
}
