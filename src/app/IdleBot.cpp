/*
 * Keeps asking the driver for frames until it reports the end.
 */
#include "app/IdleBot.h"

namespace hg {

void IdleBot::Play(ScriptDriver& driver) {
  while (driver.ScriptFrame()) {
  }
}

}  // namespace hg
