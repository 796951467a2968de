#include "analytics/FacebookSingleton.h"

#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/Log.h"
#include "platform/scene/UiModal.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace hg {

SocialClient* FacebookSingleton::Social() const { return GetScene().GetService<SocialClient>(); }

void FacebookSingleton::Start() {
  SocialClient* social = Social();
  if (!social) return;  // a host without a social SDK
  if (social->IsInitialised()) {
    social->ActivateApp();
    return;
  }
  // The SDK keeps its callbacks for the application's life, which may
  // outlast this component: they reach it only while it lives.
  Ref<FacebookSingleton> self(this);
  social->Initialise(
      [self] {
        if (FacebookSingleton* f = self.Get()) f->InitCallback();
      },
      [self](bool isGameShown) {
        if (FacebookSingleton* f = self.Get()) f->OnGameVisibility(isGameShown);
      });
}

void FacebookSingleton::InitCallback() {
  SocialClient* social = Social();
  if (social && social->IsInitialised()) {
    social->ActivateApp();
  } else {
    Log::Warning("Failed to Initialize the Facebook SDK");
  }
}

void FacebookSingleton::OnGameVisibility(bool isGameShown) {
  // Shown again behind the open menu, the game stays paused until the menu closes.
  bool menuOpen = UiModal::OpenIn(GetScene()) != nullptr;
  GetScene().SetTimeScale(isGameShown && !menuOpen ? 1.0f : 0.0f);
}

}  // namespace hg
