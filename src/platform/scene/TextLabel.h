#pragma once
// A text label of the user interface (screen or world space): a settable
// string and colour, and optionally a countdown the window host draws as a
// bar under the text. The window host draws it where its object is placed.
#include <optional>
#include <string>

#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"

namespace hg {

class TextLabel : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Colour GetColour() const { return colour_; }
  void SetColour(Colour c) { colour_ = c; }
  /// True when the label sits in the world (follows its object on screen).
  bool WorldSpace() const { return worldSpace_; }
  void SetWorldSpace(bool value) { worldSpace_ = value; }
  /// Text size in points at UI scale 1.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float points) { fontSize_ = points > 0 ? points : fontSize_; }
  /// Which part of the text sits at the label's position: its centre, its
  /// left end (a value in a column) or its right end (a caption before one).
  enum class Align { Centre, Left, Right };
  Align GetAlign() const { return align_; }

  /// A countdown the label stands for, in seconds of game time.
  struct Countdown {
    double left = 0;  // in [0, full]
    double full = 0;  // >= 0
    /// The share of the time still to go, in [0, 1]; 0 when `full` is 0.
    float ShareLeft() const;
  };
  /// Marks the label as a countdown with `leftSeconds` of `fullSeconds` to
  /// go (negatives count as 0, more left than in all as all); whoever
  /// writes the text sets it. It is shown, never saved.
  void SetCountdown(double leftSeconds, double fullSeconds);
  /// The label no longer counts down.
  void ClearCountdown() { countdown_.reset(); }
  /// The countdown last set, or nothing.
  const std::optional<Countdown>& GetCountdown() const { return countdown_; }

  /// Reads the authored "align" ("centre", "left" or "right"; another is
  /// reported and taken as "centre").
  void Awake() override;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::string text_;
  Colour colour_;
  bool worldSpace_ = false;
  float fontSize_ = 18;
  std::string alignName_ = "centre";
  Align align_ = Align::Centre;
  std::optional<Countdown> countdown_;
};

}  // namespace hg
