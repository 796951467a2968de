/*
 * Holds the GLSL text of the scene's programs and joins it into one complete source per request:
 * version line, precision, an optional switch, then the body. The vertex and fragment stages of a
 * lit program meet through their in and out variables, and UNSHADOWED removes vLightClip from
 * both, so both stages must be requested for the same Program. The lit and depth vertex stages
 * read position and model matrix from the same attribute locations, so one vertex layout can serve
 * both.
 */
#include "platform/render/SceneShaders.h"

namespace hg {
namespace {

// Precision statements are required by ES and accepted (without effect) by
// desktop GLSL 3.30, so the same bodies serve both.
constexpr const char* kPrelude = R"(precision highp float;
precision highp int;
)";

// A mat4 attribute fills four locations, here 3 to 6, which is why the tint starts at 7. Tint and
// glow are flat because they are the same over a whole copy.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
// One copy of the model: where it stands, its tint and its glow. Copies of
// one mesh are drawn together in a single call.
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec3 aGlow;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vNormal;
out vec3 vColour;
out vec3 vWorld;
#ifndef UNSHADOWED
out vec4 vLightClip;
#endif
flat out vec4 vTint;
flat out vec3 vGlow;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Scales are near uniform in this game, so the model matrix turns normals well enough.
  vNormal = mat3(aModel) * aNormal;
  vColour = aColour;
  vTint = aTint;
  vGlow = aGlow;
  vWorld = world.xyz;
#ifndef UNSHADOWED
  vLightClip = uLightViewProjection * world;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Faces turned from the sun skip Shadow, since direct is already 0 there. The bounds test comes
// before the scaling by uShadowExtent, because 0 to 1 spans the drawn part of the map. With four
// lookups of which three are lit, a strength of 1 gives 0.75 and a strength of 0.5 gives 0.875.
// The curve turns a colour of 1 into about 0.83; fog is mixed in after it, so full fog shows
// uFogColour exactly. The two fog distances must differ, as their difference is a divisor.
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vColour;
in vec3 vWorld;
#ifndef UNSHADOWED
in vec4 vLightClip;
#endif
flat in vec4 vTint;
flat in vec3 vGlow;

uniform vec3 uLightDirection;   // the way the light travels, unit length
uniform vec3 uLightColour;      // colour times intensity; black without a sun
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;         // start and end distance
uniform float uShadowStrength;  // 0 without a shadow map
uniform vec2 uShadowTexel;      // 1 / shadow map size
uniform float uShadowExtent;    // share of the map's side the sun drew into
uniform float uShadowTaps;      // lookups a pixel: 1, or 4 for soft edges
uniform highp sampler2DShadow uShadowMap;

layout(location = 0) out vec4 fragColour;

float Shadow(vec3 n) {
#ifdef UNSHADOWED
  // Drawn without a shadow map: every face is in the light, and none of the
  // filter's lookups is made.
  return 1.0;
#else
  vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.xy *= uShadowExtent;
  // Steeper faces need more bias against acne.
  float bias = mix(0.0025, 0.0008, clamp(dot(n, -uLightDirection), 0.0, 1.0));
  // One lookup, on a budget: the comparison's own filtering still softens
  // the edge a little.
  if (uShadowTaps < 2.0) return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - bias)), uShadowStrength);
  float lit = 0.0;
  for (int x = -1; x <= 1; x += 2) {
    for (int y = -1; y <= 1; y += 2) {
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 0.75, p.z - bias));
    }
  }
  return mix(1.0, lit * 0.25, uShadowStrength);
#endif
}

void main() {
  vec3 n = normalize(vNormal);
  float direct = max(dot(n, -uLightDirection), 0.0);
  float shade = direct > 0.0 ? Shadow(n) : 1.0;
  // A touch of sky from above keeps the faces out of the sun readable.
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec3 colour = vColour * (vTint.rgb * (ambient + uLightColour * direct * shade) + vGlow);
  // Sun plus sky can pass 1; an exponential curve rolls highlights off
  // instead of clipping them, and keeps the night's low values apart.
  colour = vec3(1.0) - exp(-colour * 1.8);
  float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColour = vec4(mix(colour, uFogColour, fog), vTint.a);
}
)";

// Must place a vertex just as vLightClip does in the lit stage, or the depths compared there would
// not match.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// The depth comes from the vertex position; the constant colour carries no information.
constexpr const char* kDepthFragment = R"(
layout(location = 0) out vec4 fragColour;
void main() {
  fragColour = vec4(1.0);
}
)";

}  // namespace

std::string SceneShaders::Source(Program program, Stage stage, Dialect dialect) {
  // GLSL allows nothing but blanks and comments before the version line, so it goes in first.
  std::string s = dialect == Dialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
  s += kPrelude;
  // Has to stand ahead of the body, whose #ifdef tests read it.
  if (program == Program::LitUnshadowed) s += "#define UNSHADOWED 1\n";
  if (program == Program::Lit || program == Program::LitUnshadowed) {
    s += stage == Stage::Vertex ? kLitVertex : kLitFragment;
  } else {
    s += stage == Stage::Vertex ? kDepthVertex : kDepthFragment;
  }
  return s;
}

}  // namespace hg
