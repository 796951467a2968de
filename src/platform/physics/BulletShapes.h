#pragma once
// Bullet's shape for a volume: the same sizes the exact queries test.
#include <memory>

class btCollisionShape;

namespace hg {

class VolumeShape;

/// A Bullet sphere, upright capsule or box of the shape's sizes; a box's
/// margin stays below a fifth of its smallest half extent.
std::unique_ptr<btCollisionShape> MakeBulletShape(const VolumeShape& shape);

}  // namespace hg
