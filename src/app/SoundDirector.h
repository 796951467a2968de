#pragma once
// What the village sounds like: synthesises the sound book into the mixer
// and plays its sounds at the moments they name: the game's events, dusk
// and dawn, button taps, a refused tap, a goal reached, and the beds of
// day and night. A sound with several takes plays a different one each
// time. Sounds in the world are placed relative to the main camera. The
// game's subsystems know nothing of it.
#include <chrono>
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
#include "platform/audio/SoundFactory.h"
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
  /// "button_tap", "denied" (a tap the game refuses), "goal_reached",
  /// "dusk", "dawn", and the beds "day" and "night".
  static const std::vector<std::string>& ExtraMoments();

  /// How the sounds are made at the start.
  enum class Making {
    Now,         ///< every sound made before Start returns
    Background,  ///< made on a worker while the game runs; silent until ready
  };

  /// Names every sound of `book` (read from `file`) in `mixer` and makes
  /// them as `making` says, starts the bed of the current phase and the
  /// theme, and listens to `session`. Fails, naming the file and field, when
  /// a sound names an unknown moment or a bed is not a music loop.
  static Result<std::unique_ptr<SoundDirector>> Start(GameSession& session, AudioMixer& mixer, const SoundBook& book,
                                                      const std::string& file, Making making = Making::Now);
  ~SoundDirector();
  SoundDirector(const SoundDirector&) = delete;
  SoundDirector& operator=(const SoundDirector&) = delete;

  /// Plays the sounds of `moment`; placed ones at `where` (null: centred, full gain).
  void Trigger(std::string_view moment, const Vec3* where = nullptr);
  /// Before each frame's sound is mixed: the camera may have moved, and
  /// sounds made since the last frame join the mixer.
  void NewFrame();
  /// Blocks until every sound is made and in the mixer.
  void WaitForSounds();
  /// True once every sound is in the mixer.
  bool SoundsReady() const { return !factory_; }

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
  /// A sound of the book and its takes in the mixer.
  struct Cue {
    std::vector<SoundId> takes;
    bool placed = false;
    bool bed = false;
    std::uint32_t plays = 0;
    std::size_t last = 0;
  };
  void Sound(Cue& cue, const Vec3* where);
  void TakeMadeSounds();

  std::vector<Cue> cues_;
  std::unordered_map<std::string, std::vector<std::size_t>> moments_;  // cue indexes
  SoundId theme_ = kNoSound;
  std::uint64_t feedId_ = 0;
  int newSceneId_ = 0;
  Ref<EventManager> hub_;
  std::shared_ptr<ButtonClickObserver> clicks_;
  Liveness life_;
  bool viewKnown_ = false;
  std::optional<ViewProjection> view_;  // the main camera's this frame
  std::unique_ptr<SoundFactory> factory_;  // until every sound is made
  std::size_t jobs_ = 0;
  std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
};

}  // namespace hg
