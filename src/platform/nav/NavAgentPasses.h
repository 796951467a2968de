#pragma once
// The passes a frame makes over the scene's active agents and their crowd:
// finding the nodes someone moved by hand, settling every agent after a
// crowd update, and writing positions and turns back to the nodes. Each
// pass asks for the next agents' memory ahead of their turn (a crowd's
// agents, their crowd entries and their nodes lie all over the heap).
#include <cstddef>
#include <vector>

class dtCrowd;

namespace hg {

class NavAgent;

class NavAgentPasses {
 public:
  /// The agents of `agents` in `crowd` whose nodes were moved since their positions were last written.
  static std::vector<NavAgent*> Moved(const std::vector<NavAgent*>& agents, dtCrowd& crowd);
  /// After an update of `crowd`: settles each agent in turn (see NavAgentOrders::Settle).
  static void Settle(const std::vector<NavAgent*>& agents, dtCrowd& crowd);
  /// Writes each agent's crowd position to its node, and turns the node
  /// toward its travel at its angular speed over `dt` seconds.
  static void WriteNodes(const std::vector<NavAgent*>& agents, dtCrowd& crowd, float dt);

 private:
  // Asks for the memory of the agents a few places after agents[i] (loops
  // over a crowd wait on the cache otherwise).
  static void PrefetchAhead(const std::vector<NavAgent*>& agents, dtCrowd* crowd, size_t i);
};

}  // namespace hg
