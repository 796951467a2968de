#pragma once
// Where each piece of a model goes in a frame: the copies a model's own
// motion makes (a bobbing hint, a burst of chips, an expanding ring) and
// how the body pose moves each limb group about its pivot.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/BodyPose.h"
#include "platform/render/ModelMesh.h"

namespace hg {

class ModelPoser {
 public:
  struct Instance {
    glm::mat4 base{1};
    /// Multiplies the tint's alpha (fading effects).
    float alpha = 1;
  };

  /// The copies of a model with `motion` to draw `age` seconds after it
  /// first appeared, placed by `object`: one copy, `count` copies for a
  /// burst, none once an expanding or bursting effect has played out.
  static std::vector<Instance> Instances(const ModelMotion& motion, const glm::mat4& object, float age);
  /// The matrix of limb group `group` (pivot `pivot`, model space) of an
  /// instance at `base` in body pose `pose`; the body group ("") only leans,
  /// bobs and breathes.
  static glm::mat4 GroupMatrix(const glm::mat4& base, const BodyPose& pose, std::string_view group, Vec3 pivot);
};

}  // namespace hg
