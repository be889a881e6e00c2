#version 330 core
// The seven variants of the UI box; the define line in front of the source
// picks one. The blend-mode variants combine the box with what lies under it
// (ScreenTex) themselves.

uniform sampler2D DecaleTex;
uniform sampler2D ScreenTex;
uniform vec4 vScreenSize;

in vec4 vColor;
in vec2 vTexCoord;
in vec2 vScreenUV;

out vec4 fragColor;

vec4 Under()
{
    // The screen texel under this pixel, taken at its centre.
    vec2 size = max(vScreenSize.xy, vec2(1.0));
    return texture(ScreenTex, (floor(vScreenUV * size) + 0.5) / size);
}

void main()
{
    vec4 texel = texture(DecaleTex, vTexCoord);
#if defined(LU_UI_SHADER_NORMAL_TYPE_TEXTURE_ONLY)
    fragColor = texel;
#elif defined(LU_UI_SHADER_NORMAL_TYPE_TEXTURE_ALPHA)
    fragColor = vec4(vColor.rgb, vColor.a * texel.a);
#else
    vec4 box = vColor * texel;
#if defined(LU_UI_SHADER_MULTIPLY_TYPE)
    fragColor = vec4(box.rgb * Under().rgb, box.a);
#elif defined(LU_UI_SHADER_HARD_LIGHT_TYPE)
    vec3 under = Under().rgb;
    vec3 low = 2.0 * box.rgb * under;
    vec3 high = 1.0 - 2.0 * (1.0 - box.rgb) * (1.0 - under);
    fragColor = vec4(mix(low, high, step(0.5, box.rgb)), box.a);
#elif defined(LU_UI_SHADER_ADD_TYPE)
    fragColor = vec4(min(box.rgb + Under().rgb, vec3(1.0)), box.a);
#elif defined(LU_UI_SHADER_SUBSTRACT_TYPE)
    fragColor = vec4(max(Under().rgb - box.rgb, vec3(0.0)), box.a);
#else
    fragColor = box;
#endif
#endif
}
