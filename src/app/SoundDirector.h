#pragma once
// What the village sounds like: synthesises the sound book into the mixer
// and plays its sounds at the moments they name: the game's events, dusk
// and dawn, button taps, and the ambient beds of day and night. Sounds in
// the world are placed relative to the main camera. The game's subsystems
// know nothing of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/EventManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBook.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Result.h"
#include "platform/view/ViewProjection.h"

namespace hg {

class GameSession;
class ButtonClickObserver;
struct GameEvent;

class SoundDirector {
 public:
  /// The moments a sound may name besides the game events' own names
  /// ("tree_cut", ...): "kill_reward" (an enemy killed for money),
  /// "button_tap", "dusk", "dawn", and the beds "day" and "night".
  static const std::vector<std::string>& ExtraMoments();

  /// Synthesises every sound of `book` (read from `file`) into `mixer`,
  /// starts the bed of the current phase and the theme, and listens to
  /// `session`. Fails, naming the file and field, when a sound names an
  /// unknown moment or a bed is not a music loop.
  static Result<std::unique_ptr<SoundDirector>> Start(GameSession& session, AudioMixer& mixer, const SoundBook& book,
                                                      const std::string& file);
  ~SoundDirector();
  SoundDirector(const SoundDirector&) = delete;
  SoundDirector& operator=(const SoundDirector&) = delete;

  /// Plays the sounds of `moment`; placed ones at `where` (null: centred, full gain).
  void Trigger(std::string_view moment, const Vec3* where = nullptr);
  /// Before each frame's sound is mixed: the camera may have moved.
  void NewFrame() { viewKnown_ = false; }

 private:
  SoundDirector(GameSession& session, AudioMixer& mixer) : session_(session), mixer_(mixer) {}
  /// Listens to the session's current scene: its dusk and dawn, its button
  /// taps; starts the bed of its phase.
  void BindScene();
  void UnbindScene();
  void OnEvent(const GameEvent& event);
  void Place(Vec3 where, float& gain, float& pan);

  GameSession& session_;
  AudioMixer& mixer_;
  std::unordered_map<std::string, std::vector<SoundId>> moments_;
  std::vector<bool> placed_;  // by sound id
  std::vector<bool> isBed_;   // by sound id
  SoundId theme_ = kNoSound;
  std::uint64_t feedId_ = 0;
  int newSceneId_ = 0;
  Ref<EventManager> hub_;
  std::shared_ptr<ButtonClickObserver> clicks_;
  Liveness life_;
  bool viewKnown_ = false;
  std::optional<ViewProjection> view_;  // the main camera's this frame
};

}  // namespace hg
