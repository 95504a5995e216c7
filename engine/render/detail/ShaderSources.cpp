/*
 * Supplies the GLSL text of five passes as vertex and fragment pairs: lit models, sky, ground
 * shadows, particles and plain coloured geometry. All fragment shaders but the sky's start with
 * TT_LIGHT_UNIFORMS, so they share one fogAmount(). The strings carry no #version line; it has to
 * be put in front before compiling. Attribute locations and uniform names are a contract with the
 * C++ code that sets them.
 */
#include "engine/render/detail/ShaderSources.h"

namespace engine::shaders {

// Shared by the lit passes: the scene's light and fog.
#define TT_LIGHT_UNIFORMS                                                                  \
    "uniform vec3 uToLight;      // unit vector toward the sun\n"                          \
    "uniform vec3 uLightColor;   // colour times intensity\n"                              \
    "uniform vec3 uAmbientSky;\n"                                                          \
    "uniform vec3 uAmbientGround;\n"                                                       \
    "uniform vec3 uCameraPos;\n"                                                           \
    "uniform vec3 uFogColor;\n"                                                            \
    "uniform vec2 uFogRange;     // start, end (world units from the camera)\n"            \
    "float fogAmount(vec3 world) {\n"                                                      \
    "    float d = length(world - uCameraPos);\n"                                          \
    "    return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n" \
    "}\n"

// Normals get a matrix of their own, since uneven scaling would tilt them if they used the model
// matrix. They need not be unit length here, as the fragment shader normalises them.
const char* const kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iSurface;   // x emissive, y shininess
layout(location = 8) in vec3 iNormal0;   // the normal matrix's columns
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vSurface;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vSurface = iSurface.xy;
    gl_Position = uViewProj * world;
}
)";

// Ambient light is mixed by how far the normal points up: n.y 1 gives sky, -1 ground and 0 half of
// each. Emissive then pulls the lit result back toward the plain base colour, and fog comes last
// so that it covers glowing surfaces too.
const char* const kModelFragment = TT_LIGHT_UNIFORMS R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vSurface;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 base = vColor.rgb;
    vec3 lit = base * (ambient + uLightColor * diffuse);
    vec3 toEye = normalize(uCameraPos - vWorld);
    vec3 halfway = normalize(uToLight + toEye);
    float highlight = pow(max(dot(n, halfway), 0.0), 24.0) * vSurface.y * step(0.0, diffuse);
    lit += uLightColor * highlight;
    lit = mix(lit, base, clamp(vSurface.x, 0.0, 1.0));
    fragColor = vec4(mix(lit, uFogColor, fogAmount(vWorld)), vColor.a);
}
)";

// Needs no vertex buffer: gl_VertexID 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), which enclose
// the whole -1..1 square. With z equal to w the depth is 1, so a depth test against a buffer
// cleared to 1 must accept equal values.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane to get its view direction. At or below the horizon the
// colour is uHorizonColor; from dir.y 0.55, about 33 degrees up, it is uSkyColor.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    // Smooth from the horizon up, without a crease where the sky meets the fog.
    float up = smoothstep(0.0, 0.55, dir.y);
    fragColor = vec4(mix(uHorizonColor, uSkyColor, up), 1.0);
}
)";

// Both half axes have only x and z, so the quad lies level at the height of iCentre.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;     // -1..1
layout(location = 1) in vec4 iCentre;     // xyz centre on the ground, w opacity
layout(location = 2) in vec4 iAxes;       // xz of the half-length axis, xz of the half-width axis
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
out vec3 vWorld;
void main() {
    vec3 world = iCentre.xyz + vec3(iAxes.x, 0.0, iAxes.y) * aCorner.x + vec3(iAxes.z, 0.0, iAxes.w) * aCorner.y;
    vLocal = aCorner;
    vOpacity = iCentre.w;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// d equals q along an axis but 2^0.25 = 1.19 at the corner (1, 1). The blob is gone at d 1, so the
// quad's edges stay invisible. Fog lowers the alpha instead of tinting, so distant shadows fade
// out.
const char* const kShadowFragment = TT_LIGHT_UNIFORMS R"(
in vec2 vLocal;
in float vOpacity;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
void main() {
    // A rounded square falloff: cars leave a rounded-rectangle blob, people a round one.
    vec2 q = abs(vLocal);
    float d = pow(pow(q.x, 4.0) + pow(q.y, 4.0), 0.25);
    float a = (1.0 - smoothstep(0.35, 1.0, d)) * vOpacity * (1.0 - fogAmount(vWorld));
    fragColor = vec4(0.05, 0.06, 0.12, a);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;      // -1..1
layout(location = 1) in vec4 iPositionSize; // world position, size across
layout(location = 2) in vec4 iColor;        // straight colour
layout(location = 3) in vec4 iSprite;       // rotation (radians), atlas cell, additive 0/1, stretch 0/1
layout(location = 4) in vec3 iVelocity;     // world units per second
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vAdditive;
out vec3 vWorld;
void main() {
    vec4 centre = uView * vec4(iPositionSize.xyz, 1.0);
    float half_ = iPositionSize.w * 0.5;
    // Drawn a little nearer the camera (same place and size on screen), so that big puffs cut less
    // into the road and the walls they touch.
    float nearer = max(centre.z - half_ * 0.7, min(centre.z, 0.4));
    float k = nearer / max(centre.z, 1e-4);
    centre.xyz *= k;
    half_ *= k;
    vec2 offset;
    if (iSprite.w > 0.5) {
        // A streak along the motion as seen on screen, longer the faster it goes.
        vec2 v = (mat3(uView) * iVelocity).xy;
        float speed = length(v);
        vec2 along = speed > 1e-4 ? v / speed : vec2(0.0, 1.0);
        vec2 across = vec2(-along.y, along.x);
        offset = across * aCorner.x * half_ + along * aCorner.y * (half_ + speed * 0.05 * k);
    } else {
        float c = cos(iSprite.x), s = sin(iSprite.x);
        offset = mat2(c, s, -s, c) * aCorner * half_;
    }
    centre.xy += offset;
    float cell = iSprite.y;
    vec2 cellOrigin = vec2(mod(cell, 4.0), floor(cell / 4.0)) * 0.25;
    vUv = cellOrigin + (vec2(aCorner.x, -aCorner.y) * 0.5 + 0.5) * 0.25;
    vColor = iColor;
    vAdditive = iSprite.z;
    vWorld = iPositionSize.xyz;
    gl_Position = uProj * centre;
}
)";

// Fog tints a covering particle toward uFogColor but weakens an additive one, since adding the
// fog's colour would brighten the fog. The atlas is premultiplied by its own alpha only, so the
// particle's alpha is multiplied into the colour here.
const char* const kParticleFragment = TT_LIGHT_UNIFORMS R"(
in vec2 vUv;
in vec4 vColor;
in float vAdditive;
in vec3 vWorld;
uniform sampler2D uAtlas;   // premultiplied alpha
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    float fog = fogAmount(vWorld);
    float a = vColor.a * (1.0 - fog * vAdditive);
    vec3 rgb = t.rgb * mix(vColor.rgb, uFogColor, fog * (1.0 - vAdditive)) * a;
    // Premultiplied blending: additive particles leave the alpha alone and only add light.
    fragColor = vec4(rgb, t.a * a * (1.0 - vAdditive));
}
)";

// Positions arrive in world space, so there is no model matrix and fog uses them directly.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uUseFog 0 leaves the colour as it is and 1 applies the full fog; alpha is the same either way.
const char* const kColorFragment = TT_LIGHT_UNIFORMS R"(
in vec4 vColor;
in vec3 vWorld;
uniform float uUseFog;
layout(location = 0) out vec4 fragColor;
void main() {
    float fog = fogAmount(vWorld) * uUseFog;
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

#undef TT_LIGHT_UNIFORMS

}  // namespace engine::shaders
