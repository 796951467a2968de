#include "platform/nav/NavAgentPasses.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneNode.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavAgentOrders.h"

namespace hg {
namespace {

// Below this speed an agent keeps its facing.
constexpr float kTurnMinSpeed = 0.1f;
// Node moves smaller than this are float noise, not someone moving the object.
constexpr float kMovedSqr = 1e-6f;

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

float Clamped(float v, float lo) { return std::isfinite(v) ? std::max(v, lo) : lo; }

}  // namespace

void NavAgentPasses::PrefetchAhead(const std::vector<NavAgent*>& agents, dtCrowd* crowd, size_t i) {
  // A crowd's agents, their entries in the crowd and their nodes lie all
  // over the heap: each is asked for a few agents before its turn, the agent
  // itself further ahead, so that its entry's place is known by then.
  constexpr size_t kAhead = 6;
  if (i + 2 * kAhead < agents.size()) __builtin_prefetch(agents[i + 2 * kAhead]);
  if (i + kAhead >= agents.size()) return;
  const NavAgent* next = agents[i + kAhead];
  if (next->crowdIndex_ >= 0 && crowd) __builtin_prefetch(crowd->getAgent(next->crowdIndex_)->npos);
  __builtin_prefetch(&next->Node());
}

std::vector<NavAgent*> NavAgentPasses::Moved(const std::vector<NavAgent*>& agents, dtCrowd& crowd) {
  std::vector<NavAgent*> moved;
  for (size_t i = 0; i < agents.size(); ++i) {
    PrefetchAhead(agents, &crowd, i);
    NavAgent* a = agents[i];
    if (a->crowdIndex_ >= 0 && (a->Node().Position() - a->lastWritten_).SqrLength() > kMovedSqr) moved.push_back(a);
  }
  return moved;
}

void NavAgentPasses::Settle(const std::vector<NavAgent*>& agents, dtCrowd& crowd) {
  for (size_t i = 0; i < agents.size(); ++i) {
    PrefetchAhead(agents, &crowd, i);
    NavAgentOrders::Settle(crowd, *agents[i]);
  }
}

void NavAgentPasses::WriteNodes(const std::vector<NavAgent*>& agents, dtCrowd& crowd, float dt) {
  for (size_t i = 0; i < agents.size(); ++i) {
    PrefetchAhead(agents, &crowd, i);
    NavAgent* a = agents[i];
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
    SceneNode& node = a->Node();
    node.SetPosition(ToVec(ag->npos));
    a->lastWritten_ = node.Position();
    Vec3 flat{ag->vel[0], 0, ag->vel[2]};
    if (!a->stopped_ && flat.SqrLength() > kTurnMinSpeed * kTurnMinSpeed) {
      Quat want = Quat::LookRotation(flat);
      node.SetRotation(Quat::RotateTowards(node.Rotation(), want, Clamped(a->angularSpeed_, 0) * dt));
    }
  }
}

}  // namespace hg
