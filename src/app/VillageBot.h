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

class VillageBot {
 public:
  virtual ~VillageBot() = default;
  /// The bot called `name` ("greedy", "idle"), or nullptr when there is none.
  static std::unique_ptr<VillageBot> Create(std::string_view name);
  /// Every name Create knows, in the order help lists them.
  static std::vector<std::string> Names();
  /// Plays on `driver` until the run ends (a limit of the host).
  virtual void Play(ScriptDriver& driver) = 0;
};

}  // namespace hg
