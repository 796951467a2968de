#include "platform/view/Pointer.h"

#include <cmath>
#include <memory>

#include "platform/scene/Log.h"
#include "platform/scene/UiModal.h"
#include "platform/scene/Scene.h"

namespace hg {

Pointer& Pointer::Of(Scene& scene) {
  if (Pointer* p = scene.GetSystem<Pointer>()) return *p;
  return scene.AddSystem(std::make_unique<Pointer>(scene));
}

void Pointer::Press(Vec2 position, bool takenByUi) {
  if (pendingHeld_) {
    // The host missed a release; a second press cannot start a new drag.
    Queue(Kind::Move, position, false);
    return;
  }
  pendingHeld_ = true;
  // While a modal screen is open, touch is the modal's alone.
  Queue(Kind::Press, position, takenByUi || UiModal::OpenIn(scene_) != nullptr);
}

void Pointer::Move(Vec2 position) { Queue(Kind::Move, position, false); }

void Pointer::Release(Vec2 position) {
  if (!pendingHeld_) {
    Queue(Kind::Move, position, false);
    return;
  }
  pendingHeld_ = false;
  Queue(Kind::Release, position, false);
}

void Pointer::SetTakenByUi(bool taken) {
  Sync();
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (it->kind == Kind::Press) {
      it->takenByUi = taken;
      return;
    }
  }
  takenByUi_ = taken;
}

void Pointer::Queue(Kind kind, Vec2 position, bool takenByUi) {
  Sync();
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
    if (kind == Kind::Release) {
      // Dropping a release would leave the button stuck down: release where
      // the pointer was last seen instead.
      Log::Warning("Pointer: release with a non-finite screen position; using the last position");
      position = pending_.empty() ? position_ : pending_.back().position;
    } else {
      Log::Warning("Pointer: dropped an event with a non-finite screen position");
      if (kind == Kind::Press) pendingHeld_ = false;
      return;
    }
  }
  long long frame = scene_.Time().frame;
  // Moves between edges only matter by their last position.
  if (kind == Kind::Move && !pending_.empty() && pending_.back().kind == Kind::Move &&
      pending_.back().frame == frame) {
    pending_.back().position = position;
    return;
  }
  pending_.push_back({kind, position, takenByUi, frame});
}

void Pointer::Sync() const {
  long long now = scene_.Time().frame;
  while (appliedFrame_ < now) {
    if (pending_.empty()) {
      appliedFrame_ = now;
      break;
    }
    ApplyFrame(++appliedFrame_);
  }
}

void Pointer::ApplyFrame(long long frame) const {
  bool edge = false;
  while (!pending_.empty() && pending_.front().frame < frame) {
    const Event& e = pending_.front();
    if (e.kind != Kind::Move) {
      if (edge) break;  // one edge per frame; the rest waits for the next
      edge = true;
    }
    position_ = e.position;
    if (e.kind == Kind::Press) {
      held_ = true;
      downFrame_ = frame;
      takenByUi_ = e.takenByUi;
    } else if (e.kind == Kind::Release) {
      held_ = false;
      upFrame_ = frame;
    }
    pending_.pop_front();
  }
}

bool Pointer::GetDown() const {
  Sync();
  return downFrame_ == scene_.Time().frame;
}

bool Pointer::Held() const {
  Sync();
  return held_;
}

bool Pointer::GetUp() const {
  Sync();
  return upFrame_ == scene_.Time().frame;
}

Vec2 Pointer::Position() const {
  Sync();
  return position_;
}

bool Pointer::TakenByUi() const {
  Sync();
  return takenByUi_;
}

}  // namespace hg
