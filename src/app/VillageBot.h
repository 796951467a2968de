#pragma once
// A player that plays by itself through a host's input path (taps and
// clicks, as scripts make them). Bots are deterministic: the same seed and
// scene give the same moves.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptDriver.h"

namespace hg {

/// What a bot is told besides its name.
struct BotOptions {
  /// House kinds it leaves alone (Id, column or label: "TowersHouse",
  /// "towers_house"): their sites are never built, the houses never upgraded.
  std::vector<std::string> skip;
  /// House kinds it upgrades before any other, in this order: while the
  /// first of them that stands idle cannot be paid for, the money waits for
  /// it (sites, the sawmill and the bank go on).
  std::vector<std::string> first;
};

class VillageBot {
 public:
  virtual ~VillageBot() = default;
  /// The bot called `name` ("greedy", "casual", "idle"), or nullptr when there is none.
  static std::unique_ptr<VillageBot> Create(std::string_view name, BotOptions options = {});
  /// Every name Create knows, in the order help lists them.
  static std::vector<std::string> Names();
  /// Plays on `driver` until the run ends (a limit of the host).
  virtual void Play(ScriptDriver& driver) = 0;
  /// Taps and clicks made so far (a held button counts once).
  virtual long long Taps() const { return 0; }
};

}  // namespace hg
