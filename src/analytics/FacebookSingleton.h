#pragma once
// Starts the social network's SDK (the scene's SocialClient), reports the
// app's activation, and stops game time while the SDK's own screens hide the
// game. One instance for the whole application.
#include "platform/scene/Singleton.h"

namespace hg {

class SocialClient;

class FacebookSingleton : public DontDestroySingleton<FacebookSingleton> {
 public:
  /// Activates the app when the SDK is already initialised, otherwise starts
  /// its initialisation; nothing when the host registered no SocialClient.
  void Start() override;

 private:
  /// The SDK finished initialising: activate the app, or log
  /// "Failed to Initialize the Facebook SDK" when it did not succeed.
  void InitCallback();
  /// The SDK shows (true) or hides (false) the game: time scale 1 or 0.
  void OnGameVisibility(bool isGameShown);
  SocialClient* Social() const;
};

}  // namespace hg
