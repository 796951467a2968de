#pragma once
// The renderer's shader sources. Their bodies stay within what GLSL ES 3.00
// accepts, so a browser or phone build can reuse them; only the first line
// differs between the desktop and the ES dialect.
#include <string>

namespace hg {

class SceneShaders {
 public:
  enum class Dialect { Desktop330, Es300 };
  /// Lit draws the scene with the sun's shadows; LitUnshadowed the same
  /// lighting with every face in the light, for frames without a shadow
  /// map (it makes none of the shadow filter's lookups); ShadowDepth the
  /// sun's depth pass.
  enum class Program { Lit, LitUnshadowed, ShadowDepth };
  enum class Stage { Vertex, Fragment };

  /// The complete source of one stage of one program in `dialect`.
  static std::string Source(Program program, Stage stage, Dialect dialect);
};

}  // namespace hg
