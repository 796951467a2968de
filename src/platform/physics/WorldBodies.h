#pragma once
// The physics world's bodies: a rigid body for each PhysicsBody, made from
// its object's volumes (the solid ones, or the triggers when it has none),
// handed the game's placement and velocity before a step and writing the
// simulated ones' placement back after it. A body that leaves the world's
// bounds or gets numbers that are not finite is frozen with a warning.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class btDiscreteDynamicsWorld;

namespace hg {

class PhysicsBody;
class SceneObject;
struct WorldBody;
struct WorldVolume;

class WorldBodies {
 public:
  /// Bodies in `world`, made from the volumes in `volumes`; both outlive this.
  WorldBodies(btDiscreteDynamicsWorld& world, const std::vector<WorldVolume*>& volumes);
  /// Takes every body out of the world.
  ~WorldBodies();
  WorldBodies(const WorldBodies&) = delete;
  WorldBodies& operator=(const WorldBodies&) = delete;

  /// The body enters, built at the next Prepare; false (with a warning) when
  /// its object already has one.
  bool Add(PhysicsBody& body);
  /// The body leaves the world; its object, or nullptr when it was not in.
  const SceneObject* Remove(PhysicsBody& body);
  /// The body's flags changed: it is built again at the next Prepare.
  void Changed(PhysicsBody& body);
  /// The object's volumes changed: its body, if any, is built again.
  void VolumesChanged(const SceneObject* owner);
  /// Whether the object has a body in the world.
  bool Has(const SceneObject* owner) const { return byObject_.contains(owner); }
  std::size_t Count() const { return list_.size(); }

  /// Hands the components' changes to the simulation before a step.
  void Prepare();
  /// Whether any body is simulated (rather than following its node).
  bool AnySimulated() const;
  /// Appends the objects of the simulated bodies to `out`.
  void SimulatedObjects(std::vector<const SceneObject*>& out) const;
  /// Writes the simulated bodies' new placement to their nodes.
  void WriteBack();

 private:
  void RemoveRigid(WorldBody& b);
  void Freeze(WorldBody& b, const std::string& why);
  void Build(WorldBody& b);

  btDiscreteDynamicsWorld& world_;
  const std::vector<WorldVolume*>& volumes_;
  std::unordered_map<const PhysicsBody*, std::unique_ptr<WorldBody>> bodies_;
  std::vector<WorldBody*> list_;
  std::unordered_map<const SceneObject*, WorldBody*> byObject_;
};

}  // namespace hg
