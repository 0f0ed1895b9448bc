#version 330 core
// Pushes the mesh out from its centre by a fixed number of pixels on screen.
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec3 uCenter;
uniform float uWidth;
uniform vec2 uScreen;
void main() {
    vec4 clip = uViewProj * uModel * vec4(aPos, 1.0);
    vec3 dir = aPos - uCenter;
    if (dot(dir, dir) < 1e-12) { gl_Position = clip; return; }
    vec4 clipDir = uViewProj * uModel * vec4(normalize(dir), 0.0);
    vec2 d = clipDir.xy;
    if (dot(d, d) > 1e-12) d = normalize(d * uScreen) / uScreen;
    clip.xy += d * uWidth * 2.0 * clip.w;
    gl_Position = clip;
}
