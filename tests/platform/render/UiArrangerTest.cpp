// The interface's layout step on its own, without a window: a centred
// panel like a building's upgrade panel, the HUD's top row and a countdown
// over a building, laid out on screens of every shape, density, UI scale
// and safe area, with text measured by a stand-in for the font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/render/UiArranger.h"

namespace hg {
namespace {

using Kind = UiItem::Kind;
using Align = TextLabel::Align;

// Glyphs 0.55 times as wide as the text is high, a line as high as its size (as ImGui measures).
Vec2 Measure(float px, std::string_view text) { return {0.55f * px * static_cast<float>(text.size()), px}; }

struct Screen {
  const char* what;
  Vec2 size;
  float uiScale, density;
  UiInsets insets;
};

const Screen kScreens[] = {
    {"phone upright", {720, 1280}, 1, 1, {}},
    {"phone upright, UI at half", {720, 1280}, 0.5f, 1, {}},
    {"phone upright, UI doubled", {720, 1280}, 2, 1, {}},
    {"phone upright, UI at its largest", {720, 1280}, 3, 1, {}},
    {"dense phone, notch and gesture bar, UI 1.5", {1080, 2400}, 1.5f, 3, {90, 0, 40, 0}},
    {"landscape, UI doubled", {1280, 720}, 2, 1, {}},
    {"landscape, UI at its largest", {1280, 720}, 3, 1, {}},
    {"wide landscape, insets at the sides, UI at half", {2400, 1080}, 0.5f, 2.5f, {0, 100, 0, 100}},
    {"small window", {480, 320}, 1, 1, {}},
};

// The scene objects only give the items their groups.
struct Village {
  Scene scene;
  SceneObject& house = scene.CreateObject("House");
  SceneObject& panel = scene.CreateObject("Panel", &house);
  SceneObject& over = scene.CreateObject("Over", &house);
  SceneObject& hud = scene.CreateObject("HUD");

  // A building's upgrade panel (a title, a column of captions and one of
  // values, two buttons), the HUD's row along the top (counters at the
  // left, the day and its clock in the middle, the menu at the right) and
  // a countdown over a building far from the camera, as collected on
  // `layout`'s screen.
  std::vector<UiItem> Items(const UiLayout& layout) const {
    std::vector<UiItem> items;
    auto add = [&](Kind kind, const SceneObject& group, Vec2 at, std::string text, Align align = Align::Centre) {
      UiItem i;
      i.kind = kind;
      i.group = &group;
      i.grouped = &group != &hud;
      i.origin = layout.ScreenSpace({0, 0});
      i.at = at;
      i.text = std::move(text);
      i.fontSize = 18;
      i.align = align;
      items.push_back(std::move(i));
      return &items.back();
    };
    UiItem* countdown = add(Kind::Label, over, layout.Screen() * 0.5f, "Building: 60 sec");
    countdown->world = true;
    countdown->origin = countdown->at;
    countdown->depth = 60;
    countdown->textScale = 0.6f;
    countdown->countdown = TextLabel::Countdown{60, 90};
    const struct {
      Kind kind;
      Vec2 anchor, offset;
      const char* text;
      float fontSize;
    } top[] = {{Kind::Label, {-1, 1}, {80, -38}, "1240", 26},  {Kind::Label, {-1, 1}, {80, -70}, "Wood", 16},
               {Kind::Label, {-1, 1}, {220, -38}, "1784", 26}, {Kind::Label, {-1, 1}, {220, -70}, "Money", 16},
               {Kind::Label, {0, 1}, {0, -32}, "DAY 12", 28},  {Kind::Label, {0, 1}, {0, -68}, "00:59", 22},
               {Kind::Label, {0, 1}, {80, -32}, "\u2600", 24},   {Kind::Button, {1, 1}, {-70, -40}, "Menu", 0}};
    for (const auto& t : top) {
      UiItem* i = add(t.kind, hud, layout.Anchored(t.anchor, t.offset), t.text);
      i->origin = layout.Anchored(t.anchor, {0, 0});
      i->edge = "top";
      i->fontSize = t.fontSize;
    }
    add(Kind::Button, panel, layout.ScreenSpace({-80, -150}), "Upgrade");
    add(Kind::Button, panel, layout.ScreenSpace({80, -150}), "Close");
    add(Kind::Label, panel, layout.ScreenSpace({0, 150}), "Main house")->fontSize = 26;
    const char* rows[][2] = {{"Upgrade cost", "1784"}, {"Citizens", "12"}, {"Upgrade time", "128 s"}};
    for (int r = 0; r < 3; ++r) {
      add(Kind::Label, panel, layout.ScreenSpace({-150, 110.f - 35 * r}), rows[r][0], Align::Left);
      add(Kind::Label, panel, layout.ScreenSpace({150, 110.f - 35 * r}), rows[r][1], Align::Right);
    }
    return items;
  }
};

std::string Describe(const UiItem& item, const UiRect& r) {
  return item.text + " at " + std::to_string(r.min.x) + "," + std::to_string(r.min.y) + " size " +
         std::to_string(r.size.x) + "x" + std::to_string(r.size.y);
}

TEST(UiArrangerTest, EveryScreenKeepsPanelAndHudInTheSafeAreaApartReadableAndLinedUp) {
  Village v;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.what);
    const UiLayout layout(s.size, s.uiScale, s.density, s.insets);
    const std::vector<UiItem> items = v.Items(layout);
    const UiArranger::Arrangement a = UiArranger::Arrange(items, layout, Measure);
    ASSERT_EQ(a.boxes.size(), items.size());
    const float dp = layout.DpScale(), px = 0.5f;  // rectangles are rounded to whole pixels

    // The panel gets one backdrop, lying in the safe area and holding the
    // whole panel; the HUD's root gets none; the countdown alone neither.
    ASSERT_EQ(a.backdrops.size(), 1u);
    const UiRect& backdrop = a.backdrops[0].rect;
    EXPECT_EQ(a.backdrops[0].group, &v.panel);
    UiRect safe = layout.SafeArea();
    UiRect loose{safe.min - Vec2{px, px}, safe.size + Vec2{2 * px, 2 * px}};
    EXPECT_TRUE(loose.Encloses(backdrop)) << "backdrop at " << backdrop.min.x << "," << backdrop.min.y << " size "
                                          << backdrop.size.x << "x" << backdrop.size.y;

    std::vector<float> captionsStart, valuesEnd;
    for (size_t i = 0; i < items.size(); ++i) {
      const UiItem& item = items[i];
      const UiArranger::Box& b = a.boxes[i];
      const std::string what = Describe(item, b.rect);
      if (item.group == &v.panel) {
        EXPECT_TRUE(backdrop.Encloses(b.rect)) << what;
        for (size_t j = i + 1; j < items.size(); ++j) {
          if (items[j].group == &v.panel) {
            EXPECT_FALSE(b.rect.Overlaps(a.boxes[j].rect)) << what << " over " << Describe(items[j], a.boxes[j].rect);
          }
        }
      }
      if (item.kind == Kind::Button) {
        EXPECT_GE(b.rect.size.x, UiLayout::kMinTapSize * dp - px) << what;
        EXPECT_GE(b.rect.size.y, UiLayout::kMinTapSize * dp - px) << what;
      }
      if (item.kind == Kind::Label) {
        EXPECT_GE(b.textPixels, (item.world ? UiLayout::kMinWorldText : UiLayout::kMinBodyText) * dp - 1e-3f) << what;
      }
      if (item.align == Align::Left) captionsStart.push_back(b.rect.min.x);
      if (item.align == Align::Right) valuesEnd.push_back(b.rect.Max().x);
      // Only a countdown has a bar: under its text, centred on it, at least as wide.
      EXPECT_EQ(b.bar.has_value(), item.countdown.has_value()) << what;
      if (b.bar) {
        EXPECT_GE(b.bar->min.y, b.rect.Max().y) << what;
        EXPECT_NEAR(b.bar->Centre().x, b.rect.Centre().x, px) << what;
        EXPECT_GE(b.bar->size.x, b.rect.size.x) << what;
        EXPECT_GT(b.bar->size.y, 0) << what;
      }
    }
    // The HUD's row keeps to the safe area, nothing of it runs into
    // anything else of it, and the panel leaves it clear.
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].group != &v.hud) continue;
      const std::string what = Describe(items[i], a.boxes[i].rect);
      EXPECT_TRUE(loose.Encloses(a.boxes[i].rect)) << what;
      EXPECT_FALSE(a.boxes[i].rect.Overlaps(backdrop)) << what << " under the panel";
      for (size_t j = i + 1; j < items.size(); ++j) {
        if (items[j].group != &v.hud) continue;
        EXPECT_FALSE(a.boxes[i].rect.Overlaps(a.boxes[j].rect)) << what << " over " << Describe(items[j], a.boxes[j].rect);
      }
    }
    // A column of captions starts, and one of values ends, at one line
    // whatever the lengths of their texts.
    ASSERT_EQ(captionsStart.size(), 3u);
    ASSERT_EQ(valuesEnd.size(), 3u);
    for (float x : captionsStart) EXPECT_NEAR(x, captionsStart[0], 1);
    for (float x : valuesEnd) EXPECT_NEAR(x, valuesEnd[0], 1);
    EXPECT_LT(captionsStart[0], valuesEnd[0]);
  }
}

// A site's board (its title 0.6 m over a "Wood 10" line of a caption ending
// and a value starting at the middle), as collected from near, from the
// usual view and from far: from far, the lines come closer on screen than
// their text, held at its readable minimum, is high.
TEST(UiArrangerTest, ABoardSeenFromFarKeepsItsLinesApartAndItsCaptionByItsValue) {
  Scene scene;
  SceneObject& site = scene.CreateObject("Site");
  SceneObject& board = scene.CreateObject("BuildUI", &site);
  const UiLayout layout({1280, 720}, 1, 1, {});
  const struct {
    const char* what;
    float metre;  // pixels a metre of the board covers on screen
    float textScale;
  } views[] = {{"near", 60, 1.6f}, {"usual", 24, 1}, {"far", 12, 0.6f}, {"very far", 4, 0.6f}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.what);
    const Vec2 centre{640, 300};
    std::vector<UiItem> items;
    auto add = [&](Vec2 local, std::string text, float fontSize, Align align) {
      UiItem i;
      i.kind = Kind::Label;
      i.group = &board;
      i.grouped = true;
      i.world = true;
      i.at = i.origin = centre + Vec2{local.x, -local.y} * view.metre;
      i.depth = 24 / view.textScale;
      i.textScale = view.textScale;
      i.text = std::move(text);
      i.fontSize = fontSize;
      i.align = align;
      items.push_back(std::move(i));
    };
    add({0, 0.6f}, "Build sawmill", 16, Align::Centre);
    add({-0.2f, 0}, "Wood", 14, Align::Right);
    add({0.2f, 0}, "10", 18, Align::Left);
    // The site's own badge, a metre over the board's title, and not one of its lines.
    add({0, 1.6f}, "^", 40, Align::Centre);
    items.back().group = &site;
    items.back().grouped = false;
    const UiArranger::Arrangement a = UiArranger::Arrange(items, layout, Measure);
    ASSERT_EQ(a.boxes.size(), 4u);
    const UiRect &title = a.boxes[0].rect, &caption = a.boxes[1].rect, &value = a.boxes[2].rect;
    const UiRect& badge = a.boxes[3].rect;
    for (size_t line = 0; line < 3; ++line) {
      EXPECT_FALSE(badge.Overlaps(a.boxes[line].rect)) << Describe(items[3], badge) << " over " << Describe(items[line], a.boxes[line].rect);
    }
    EXPECT_LT(badge.Max().y, title.min.y + 1) << "the badge stays above the board";
    EXPECT_NEAR(badge.Centre().x, centre.x, 1) << "the badge stays over the site";
    EXPECT_FALSE(title.Overlaps(caption)) << Describe(items[0], title) << " over " << Describe(items[1], caption);
    EXPECT_FALSE(title.Overlaps(value)) << Describe(items[0], title) << " over " << Describe(items[2], value);
    EXPECT_LT(title.Max().y, caption.min.y + 1) << "the title stays above the cost";
    EXPECT_NEAR(caption.Centre().y, value.Centre().y, 2) << "caption and value stay on one line";
    EXPECT_NEAR(caption.Max().x, centre.x - 0.2f * view.metre, 1) << "the caption still ends where it was placed";
    EXPECT_NEAR(value.min.x, centre.x + 0.2f * view.metre, 1) << "the value still starts where it was placed";
    // A board whose lines were apart already is left as it was placed.
    if (view.metre >= 60) {
      EXPECT_NEAR(title.Centre().y, centre.y - 0.6f * view.metre, 1);
    }
  }
}

}  // namespace
}  // namespace hg
