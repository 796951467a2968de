/*
 * Turns a name into a bot: greedy and casual are one class at two paces, and idle ignores the
 * options.
 */
#include "app/VillageBot.h"

#include "app/GreedyBot.h"
#include "app/IdleBot.h"

namespace hg {

std::unique_ptr<VillageBot> VillageBot::Create(std::string_view name, BotOptions options) {
  if (name == "greedy") return std::make_unique<GreedyBot>(BotPace::Greedy(), std::move(options));
  if (name == "casual") return std::make_unique<GreedyBot>(BotPace::Casual(), std::move(options));
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

// Has to match the names Create compares with.
std::vector<std::string> VillageBot::Names() { return {"greedy", "casual", "idle"}; }

}  // namespace hg
