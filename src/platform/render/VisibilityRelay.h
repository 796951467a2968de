#pragma once
// Stands in front of the scene's social client so the window can tell the
// game when it is hidden or shown: it passes everything on and keeps the
// visibility callback the game gave at initialisation, which the window
// host calls on minimise and restore.
#include <functional>
#include <memory>

#include "platform/core/AnalyticsClients.h"

namespace hg {

class VisibilityRelay final : public SocialClient {
 public:
  /// `inner` may be null: the relay then acts as a client that initialises at once.
  explicit VisibilityRelay(std::shared_ptr<SocialClient> inner) : inner_(std::move(inner)) {}

  bool IsInitialised() const override;
  void Initialise(std::function<void()> onInitialised, std::function<void(bool)> onVisibility) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, const EventParams& params) override;

  /// The window became visible (true) or hidden (false); calls the game's
  /// callback only on a change, and nothing before initialisation.
  void SetVisible(bool shown);
  bool Visible() const { return visible_; }

 private:
  std::shared_ptr<SocialClient> inner_;
  std::function<void(bool)> onVisibility_;
  bool initialised_ = false;
  bool visible_ = true;
};

}  // namespace hg
