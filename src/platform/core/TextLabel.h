#pragma once
// A text label of the user interface (screen or world space): a settable
// string and colour. The window host draws it where its object is placed.
#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace hg {

class TextLabel : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Colour GetColour() const { return colour_; }
  void SetColour(Colour c) { colour_ = c; }
  /// True when the label sits in the world (follows its object on screen).
  bool WorldSpace() const { return worldSpace_; }
  /// Text size in points at UI scale 1.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float points) { fontSize_ = points; }

  void VisitFields(FieldVisitor& v) override;

 private:
  std::string text_;
  Colour colour_;
  bool worldSpace_ = false;
  float fontSize_ = 18;
};

}  // namespace hg
