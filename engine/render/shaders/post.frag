#version 330 core
// Built in two variants: with VIGNETTE defined (after the version line) the vignette is drawn;
// without it the pass is the colour grading alone.
in vec2 vUv;
uniform sampler2D uScene;
// The grading (exposure, colour filter, contrast, saturation) is affine in the colour: one
// matrix and one offset, put together by the renderer.
uniform mat3 uGrade;
uniform float uGradeOffset;
uniform float uVigIntensity;
uniform float uVigSmooth;
uniform vec3 uVigColor;
uniform vec2 uVigCenter;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec3 c = uGrade * texture(uScene, vUv).rgb + uGradeOffset;
#ifdef VIGNETTE
    vec2 d = vUv - uVigCenter;
    d.x *= uAspect;
    float dist = length(d) * 1.4142;
    float inner = 1.0 - uVigIntensity;
    float v = uVigIntensity * smoothstep(inner * 0.8, inner * 0.8 + 0.2 + uVigSmooth, dist);
    c = mix(c, uVigColor, clamp(v, 0.0, 1.0));
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
