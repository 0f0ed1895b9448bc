#version 330 core
// Built in two variants: with TEXTURED defined (after the version line) a system's own texture
// shapes and colours each particle; without it each is a soft round dot, worked out here rather
// than read from a texture (a texture read is the dearest part of a particle's pixel on a
// software rasteriser, and smoke and sparks overdraw much of the screen).
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * vColor * uTint;
#else
    // Full inside 3/8 of the radius, fading to nothing at the rim.
    float a = min(1.0, 1.6 * max(1.0 - length(vUv * 2.0 - 1.0), 0.0));
    fragColor = vec4(vColor.rgb * uTint.rgb, a * vColor.a * uTint.a);
#endif
}
