/*
 * Describes a drawn frame as JSON. The interface elements come from the layout the window kept,
 * while the houses are projected here through the main camera. Both use the same rectangle form,
 * x, y, width and height, so they can be compared directly. Houses are read from the scene as it
 * is at the time of the call, so it should come before the scene moves on.
 */
#include "app/LayoutDump.h"

#include <algorithm>
#include <fstream>

#include "persistence/HouseStateReceiver.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/GameWindow.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {

JsonValue RectJson(const UiRect& r) { return JsonValue::array({r.min.x, r.min.y, r.size.x, r.size.y}); }

// The house's footprint on screen: the corners of its collider box (or a
// few metres around its origin without one), projected through the camera.
JsonValue HouseJson(const SceneObject& o, const ViewCamera& cam, Vec2 screen) {
  // The box used without a collider: 5 wide, 5 deep and 4 high, reaching from the origin's height
  // (2 - 2) up to 4 (2 + 2).
  Vec3 centre{0, 2, 0}, half{2.5f, 2, 2.5f};
  if (auto* c = o.GetComponent<Collider>(); c && c->Shape == ColliderShape::Box) {
    centre = c->Center;
    half = c->HalfExtents;
  }
  ViewProjection view = cam.Projection();
  // Starts inside out, so the first corner sets both ends whatever its position.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  bool inFront = true;
  for (int i = 0; i < 8; ++i) {
    // Each of the three low bits of i picks the side on one axis, so 0 to 7 visits all eight
    // corners: i = 5 is binary 101 and gives +x, -y, +z.
    Vec3 local{centre.x + ((i & 1) ? half.x : -half.x), centre.y + ((i & 2) ? half.y : -half.y),
               centre.z + ((i & 4) ? half.z : -half.z)};
    Vec3 s = view.WorldToScreen(o.Node().TransformPoint(local));
    // One corner at or before the near plane is enough to count the house as out of view, because
    // its projected position cannot be relied on.
    inFront = inFront && s.z > cam.NearClip();
    // Turns the upward y of the projection into the downward y of the interface: on a screen 720
    // high, 700 becomes 20.
    Vec2 d{s.x, screen.y - s.y};
    lo = {std::min(lo.x, d.x), std::min(lo.y, d.y)};
    hi = {std::max(hi.x, d.x), std::max(hi.y, d.y)};
  }
  UiRect r{lo, hi - lo};
  JsonValue h;
  h["name"] = o.Name();
  h["rect"] = RectJson(r);
  h["inView"] = inFront && UiRect{{0, 0}, screen}.Encloses(r);
  return h;
}

}  // namespace

JsonValue LayoutDump::Build(Scene& scene, const GameWindow& window) {
  UiLayout layout = window.Layout();
  JsonValue d;
  d["screen"] = JsonValue::array({layout.Screen().x, layout.Screen().y});
  d["dpScale"] = layout.DpScale();
  d["uiScale"] = layout.UiScale();
  d["safeArea"] = RectJson(layout.SafeArea());
  JsonValue elements = JsonValue::array();
  for (const UiLayer::Placed& p : window.LastLayout()) {
    JsonValue e;
    e["path"] = p.path;
    e["kind"] = p.kind;
    e["group"] = p.group;
    e["edge"] = p.edge;
    e["rect"] = RectJson(p.rect);
    e["world"] = p.world;
    // Keys that fit one kind only are left out for the others, so a reader has to look at the kind
    // before asking for them.
    if (p.kind == "button") e["interactable"] = p.interactable;
    if (p.kind == "label") {
      e["text"] = p.text;
      e["textDp"] = p.textDp;
      if (p.countdown) {
        JsonValue c;
        c["left"] = p.countdown->left;
        c["full"] = p.countdown->full;
        c["shareLeft"] = p.countdown->ShareLeft();
        c["bar"] = RectJson(p.bar);
        e["countdown"] = std::move(c);
      }
    }
    elements.push_back(std::move(e));
  }
  d["elements"] = std::move(elements);
  JsonValue houses = JsonValue::array();
  // Without a main camera nothing can be projected; "houses" is still written, as an empty list.
  if (ViewCamera* cam = ViewCamera::Main(scene)) {
    for (HouseStateReceiver* h : scene.FindAll<HouseStateReceiver>()) {
      houses.push_back(HouseJson(h->Object(), *cam, layout.Screen()));
    }
  }
  d["houses"] = std::move(houses);
  return d;
}

Result<void> LayoutDump::Write(const std::string& path, Scene& scene, const GameWindow& window) {
  std::ofstream out(path);
  out << Build(scene, window).dump(1) << "\n";
  // A stream that failed to open ignores what is written to it and stays failed, so this one test
  // covers a bad path too.
  if (!out) return Fail("cannot write the layout to " + path);
  return {};
}

}  // namespace hg
