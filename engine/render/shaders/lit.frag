#version 330 core
// Built in variants (see LitVariant in GlRenderer.h): the renderer puts SHADOWS (and
// SOFT_SHADOWS), TEXTURED, UNLIT, FOG or POINT_LIGHTS defines right after the version line. A software rasteriser runs both
// sides of a branch on a uniform, so shadow look-ups, texture reads and the point-light loop that
// a draw does not use are compiled out rather than skipped at run time (the loop costs as much as
// the rest of the lighting even when it runs no times).
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vLightPos;
uniform sampler2D uTex;
uniform vec3 uAmbient;
uniform int uHasDir;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
uniform sampler2DShadow uShadow;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
#if defined(SHADOWS) && !defined(SOFT_SHADOWS)
// One filtered comparison: the 2 x 2 texels around the point, weighed by its place between them.
float Lit() {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    return texture(uShadow, vec3(p.xy, p.z - 0.002));
}
#elif defined(SHADOWS)
// A 3 x 3 box of filtered comparisons one texel apart weighs the 4 x 4 texels around the point
// by (1 - f, 1, 1, f) / 3 along each axis (f the point's place between texels). Each pair of
// texels is one filtered comparison placed where the pair's weights split, so four look-ups give
// the same sum as nine.
float Lit() {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    vec2 t = p.xy / uShadowTexel - 0.5;
    vec2 f = fract(t);
    vec2 base = floor(t) - 1.0;             // the first of the four texels
    vec2 w0 = 2.0 - f, w1 = 1.0 + f;        // each pair's share of the weight
    vec2 at0 = base + 1.0 / w0, at1 = base + 2.0 + f / w1;   // texel places, centres at +0.5
    float z = p.z - 0.002;
    float s = w0.x * w0.y * texture(uShadow, vec3((vec2(at0.x, at0.y) + 0.5) * uShadowTexel, z)) +
              w1.x * w0.y * texture(uShadow, vec3((vec2(at1.x, at0.y) + 0.5) * uShadowTexel, z)) +
              w0.x * w1.y * texture(uShadow, vec3((vec2(at0.x, at1.y) + 0.5) * uShadowTexel, z)) +
              w1.x * w1.y * texture(uShadow, vec3((vec2(at1.x, at1.y) + 0.5) * uShadowTexel, z));
    return s / 9.0;
}
#endif
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));   // rows are stored top first
#endif
    vec3 c = base.rgb;
#ifndef UNLIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    float nd = uHasDir == 1 ? max(dot(n, -uDirDir), 0.0) : 0.0;
    if (nd > 0.0) {   // faces turned from the sun need no shadow lookup
#ifdef SHADOWS
        float sh = vEmission.a > 0.5 ? mix(1.0, Lit(), uShadowStrength) : 1.0;
#else
        float sh = 1.0;
#endif
        light += uDirColor * nd * sh;
    }
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float r = uPointPos[i].w;
        float att = clamp(1.0 - dist * dist / (r * r), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
#endif
    c *= light;
#endif
    c += vEmission.rgb;
#ifdef FOG
    float f = clamp((length(vWorld - uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
    fragColor = vec4(c, base.a);
}
