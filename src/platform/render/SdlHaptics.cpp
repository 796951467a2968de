/*
 * Picks one device that can rumble and sends every pulse to it, as a strength and a length in
 * milliseconds. Haptic devices are tried before game controllers, so at most one of the two
 * handles is set. Until Initialise has found a device both are null and a pulse does nothing.
 */
#include "platform/render/SdlHaptics.h"

#include <SDL.h>

#include "platform/scene/Log.h"

namespace hg {
namespace {
// A phone's standard vibration lasts about 400 ms; the short pulse is 50 ms.
constexpr unsigned kShortMs = 50, kStandardMs = 400, kLightMs = 20;
}  // namespace

void SdlHaptics::Initialise() {
  if (initialised_) return;
  // Set before SDL is asked, so a failed start is not tried again on later calls.
  initialised_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("Haptics: no vibration on this machine (") + SDL_GetError() + ")");
    return;
  }
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    // Rumble has to be initialised on the device before SDL_HapticRumblePlay can use it; a device
    // that fails any of these tests is closed again.
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
  // Does not run at all once a haptic device was found.
  for (int i = 0; i < SDL_NumJoysticks() && !haptic_ && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
      controller_ = c;
    } else if (c) {
      SDL_GameControllerClose(c);
    }
  }
  if (haptic_) {
    Log::Info(std::string("Haptics: vibrating through ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "a haptic device"));
  } else if (controller_) {
    Log::Info(std::string("Haptics: vibrating through the controller ") +
              (SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_) : ""));
  } else {
    Log::Info("Haptics: no device that can vibrate; vibration requests do nothing");
  }
}

SdlHaptics::~SdlHaptics() {
  // Devices are closed while their subsystem still runs.
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::Rumble(float strength, unsigned ms) {
  if (haptic_) {
    SDL_HapticRumblePlay(haptic_, strength, ms);
  } else if (controller_) {
    // Maps 0 to 1 onto SDL's 16-bit range: 0.5 becomes 32767. Both motors get the same level, and
    // a strength above 1 would not fit.
    auto level = static_cast<Uint16>(strength * 0xFFFF);
    SDL_GameControllerRumble(controller_, level, level, ms);
  }
}

void SdlHaptics::ShortPulse() { Rumble(0.5f, kShortMs); }
void SdlHaptics::Standard() { Rumble(0.8f, kStandardMs); }
void SdlHaptics::Light() { Rumble(0.25f, kLightMs); }

}  // namespace hg
