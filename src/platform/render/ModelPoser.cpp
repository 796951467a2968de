#include "platform/render/ModelPoser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace hg {
namespace {

// Scatter directions that are the same every time an effect plays, so a
// burst looks alike on every machine and in every screenshot.
float Hash01(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace

std::vector<ModelPoser::Instance> ModelPoser::Instances(const ModelMotion& m, const glm::mat4& object, float age) {
  using Kind = ModelMotion::Kind;
  age = std::max(0.f, age);
  float progress = std::clamp(age / m.duration, 0.f, 1.f);
  float fade = m.fade ? 1 - progress : 1;
  switch (m.kind) {
    case Kind::None:
      return {{object, 1}};
    case Kind::Bob: {
      float y = m.amount * (0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * age / m.duration));
      return {{glm::translate(object, {0, y, 0}), 1}};
    }
    case Kind::Spin:
      return {{glm::rotate(object, glm::radians(m.amount * age), {0, 1, 0}), 1}};
    case Kind::Expand: {
      if (age >= m.duration) return {};
      float s = m.amount + (m.to - m.amount) * progress;
      return {{glm::scale(object, {s, s, s}), fade}};
    }
    case Kind::Burst: {
      if (age >= m.duration) return {};
      std::vector<Instance> out;
      out.reserve(static_cast<size_t>(m.count));
      for (int i = 0; i < m.count; ++i) {
        auto seed = static_cast<uint32_t>(i) * 3u;
        float yaw = 2 * std::numbers::pi_v<float> * Hash01(seed);
        float rise = m.up + (1 - m.up) * Hash01(seed + 1);        // share of the speed going up
        float speed = m.speed * (0.6f + 0.4f * Hash01(seed + 2));
        float flat = std::sqrt(std::max(0.f, 1 - rise * rise));
        glm::vec3 v{flat * std::cos(yaw) * speed, rise * speed, flat * std::sin(yaw) * speed};
        glm::vec3 p = v * age + glm::vec3(0, -0.5f * m.gravity * age * age, 0);
        glm::mat4 b = glm::translate(object, p);
        b = glm::rotate(b, age * (2 + 4 * Hash01(seed + 7)), glm::normalize(v + glm::vec3(0.1f, 0, 0)));
        float s = 1 - 0.5f * progress;
        out.push_back({glm::scale(b, {s, s, s}), fade});
      }
      return out;
    }
  }
  return {{object, 1}};
}

glm::mat4 ModelPoser::GroupMatrix(const glm::mat4& base, const BodyPose& pose, std::string_view group, Vec3 pivot) {
  // Whole body: bob/lunge, lean forward about the feet, breathe.
  glm::mat4 m = glm::translate(base, {pose.offset.x, pose.offset.y, pose.offset.z});
  if (pose.lean != 0) m = glm::rotate(m, glm::radians(pose.lean), {1, 0, 0});
  if (pose.stretch != 1) m = glm::scale(m, {1, pose.stretch, 1});
  float swing = pose.SwingOf(group);
  if (swing == 0) return m;
  // Turning about +x by a positive angle carries +z toward -y: a limb
  // hanging down swings backward, so a forward raise is the negative angle.
  glm::vec3 p{pivot.x, pivot.y, pivot.z};
  m = glm::translate(m, p);
  m = glm::rotate(m, glm::radians(-swing), {1, 0, 0});
  return glm::translate(m, -p);
}

}  // namespace hg
