#pragma once
// A text label of the user interface (screen or world space): a settable
// string and colour. The window host draws it where its object is placed.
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
};

}  // namespace hg
