#pragma once
// Liveness tokens: every scene object and component owns one; handles keep a
// weak reference, so a handle to something destroyed tests as absent and can
// never dangle.
#include <memory>

namespace hg {

struct LifeToken {};

/// Owned by a living thing; Kill() makes every weak reference to it expire.
class Liveness {
 public:
  Liveness() : token_(std::make_shared<LifeToken>()) {}
  Liveness(const Liveness&) = delete;
  Liveness& operator=(const Liveness&) = delete;
  std::weak_ptr<LifeToken> Weak() const { return token_; }
  bool Alive() const { return token_ != nullptr; }
  void Kill() { token_.reset(); }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace hg
