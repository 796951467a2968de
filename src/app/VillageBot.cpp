/*
 * Turns a name into a newly made bot; the two lists of names here are kept in step by hand.
 */
#include "app/VillageBot.h"

#include "app/GreedyBot.h"
#include "app/IdleBot.h"

namespace hg {

std::unique_ptr<VillageBot> VillageBot::Create(std::string_view name) {
  if (name == "greedy") return std::make_unique<GreedyBot>();
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

std::vector<std::string> VillageBot::Names() { return {"greedy", "idle"}; }

}  // namespace hg
