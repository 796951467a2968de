#pragma once
// A player who never touches the screen: the village lives on what the
// citizens cut and what the warriors and towers earn alone.
#include "app/VillageBot.h"

namespace hg {

class IdleBot final : public VillageBot {
 public:
  void Play(ScriptDriver& driver) override;
};

}  // namespace hg
