#include "combat/Cannonball.h"

#include "core/GameEventFeed.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Enemy.h"
#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"

namespace hg {
namespace {

constexpr const char* kFloorTag = "Floor";
constexpr float kExplosionLifetime = 2;

}  // namespace

void Cannonball::VisitFields(FieldVisitor& v) { v.Field("TowerData", TowerData); }

Vec3 Cannonball::LaunchVelocity(Vec3 from, Vec3 target) {
  Vec3 flat = target - from;
  flat.y = 0;
  const float d = std::sqrt(flat.x * flat.x + flat.z * flat.z);
  const float h = from.y - target.y;
  const Vec3 dir = flat.Normalized();
  float t = d / kHorizontalSpeed;
  float horizontal = kHorizontalSpeed;
  if (!(t >= kMinFlightTime)) {
    // Straight below, t is 0 and the arc formula divides by zero; just short
    // of it the vertical speed grows without bound and the ball would pass
    // through the ground between two physics steps. A short, slower lob lands
    // on the same point instead.
    t = kMinFlightTime;
    horizontal = d / t;
  }
  const float vy = (t * (t * kGravity) - 2 * h) / (2 * t);
  return {dir.x * horizontal, vy, dir.z * horizontal};
}

void Cannonball::Awake() {
  TowerData.OrDefault("Cannonball '" + Object().Name() + "'", "TowerData record");
  body_.Set(Object().GetComponent<PhysicsBody>());
  volume_.Set(Object().GetComponent<Collider>());
  if (!body_) Log::Warning("Cannonball '" + Object().Name() + "' has no PhysicsBody; it cannot fly");
  if (!volume_) Log::Warning("Cannonball '" + Object().Name() + "' has no collision volume; it never explodes");
}

void Cannonball::Fire(const SceneNode& firePosition, const SceneNode& target) {
  const Vec3 aim = target.Position();
  Node().SetPosition(firePosition.Position());
  Node().SetRotation(firePosition.Rotation());
  launched_ = true;
  flightTime_ = 0;
  PhysicsBody* body = body_.Get();
  if (!body) return;
  body->SetKinematic(false);
  body->SetLinearVelocity({});
  body->SetAngularVelocity({});
  body->SetLinearVelocity(LaunchVelocity(Node().Position(), aim));
}

void Cannonball::Update() {
  if (!launched_ || exploded_ || Object().DestroyRequested()) return;
  flightTime_ += DeltaTime();
  const PhysicsBody* body = body_.Get();
  // Without this a ball that misses every "Floor" would fall for ever.
  if (flightTime_ >= kMaxFlightTime || (body && body->Frozen())) GetScene().Destroy(Object());
}

void Cannonball::OnTriggerEnter(Collider& other) {
  if (exploded_) return;
  const std::string& tag = other.Object().Tag();
  if (tag == kFloorTag || tag == Enemy::kTag || tag == Enemy::kBodyTag) Die();
}

void Cannonball::Die() {
  exploded_ = true;
  if (Collider* volume = volume_.Get()) volume->SetEnabled(false);
  Scene& scene = GetScene();
  const Vec3 position = Node().Position();
  if (TowerData->ExplosionEffect) {
    SceneObject& effect = TowerData->ExplosionEffect->Instantiate(scene, position, Quat::Identity());
    scene.Destroy(effect, kExplosionLifetime);
  }
  const int damaged = CheckForEnemyToDamageThem();
  GameEventFeed::Emit(scene, {GameEventKind::CannonballBlast, position, "", damaged});
  scene.Destroy(Object());
}

int Cannonball::CheckForEnemyToDamageThem() {
  Scene& scene = GetScene();
  // Held as references: a hit may kill an enemy, whose death copies effects
  // into the scene while this loop still walks the volumes found.
  std::vector<Ref<Collider>> found;
  for (Collider* c : PhysicsSystem::Of(scene).OverlapSphere(Node().Position(), TowerData->DamageRadius)) {
    found.emplace_back(c);
  }
  // An enemy is hit once per blast however many of its volumes are inside,
  // and not at all once it is dying (killed earlier in this step).
  std::vector<Ref<Enemy>> hit;
  for (const Ref<Collider>& volume : found) {
    if (!volume) continue;
    const std::string& tag = volume->Object().Tag();
    if (tag != Enemy::kTag && tag != Enemy::kBodyTag) continue;
    // Read at every hit, so an upgrade finished during the flight counts.
    const EntitiesManager* registry = EntitiesManager::Instance();
    const auto* towers = registry ? registry->Village.Towers.Get() : nullptr;
    if (!towers) {
      Log::Warning("Cannonball blast finds no towers house in the registry; it deals no damage");
      break;
    }
    Enemy* enemy = Enemy::OfVolume(*volume);
    if (!enemy) {
      Log::Warning("Object '" + volume->Object().Name() + "' is tagged \"" + tag +
                   "\" but belongs to no Enemy component; the blast skips it");
      continue;
    }
    auto same = [enemy](const Ref<Enemy>& h) { return h.Get() == enemy; };
    if (!enemy->CanBeHit() || std::any_of(hit.begin(), hit.end(), same)) continue;
    hit.emplace_back(enemy);
    enemy->GetDamage(static_cast<float>(towers->damage), KillCause::Cannonball);
  }
  return static_cast<int>(hit.size());
}

}  // namespace hg
