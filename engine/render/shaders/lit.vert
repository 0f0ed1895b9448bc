#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vLightPos;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The inverse transpose up to a positive factor (the fragment stage normalises): the
    // cofactors, turned over for a mirroring matrix.
    mat3 m = mat3(iModel);
    vec3 c0 = cross(m[1], m[2]);
    vNormal = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * aNormal * (dot(m[0], c0) < 0.0 ? -1.0 : 1.0);
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = iColor;
    vEmission = iEmission;
    vLightPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
