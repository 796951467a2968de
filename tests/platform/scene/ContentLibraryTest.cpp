// Loading design-time content: scene files, tuning records, templates,
// command-line overrides and button bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Probe.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Log.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Scene.h"

namespace hg::test {
namespace {

using Lines = std::vector<std::string>;
// BuildScene is handed JSON that is already parsed, so this path is just the name that its error
// lines start with. The expected errors below spell it out again and must change with it.
constexpr const char* kFile = "levels/village.json";

// Turns an error text into a list with one entry per problem. getline adds no empty entry for a
// newline at the very end, and an empty text gives an empty list, but a blank line in the middle
// is kept and would fail a comparison.
Lines SplitLines(const std::string& text) {
  Lines out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Returns the first match in FindAll's order, or null when no probe has the label. Several
// override checks use the result without testing it, so their labels must exist in kOverrideScene.
Probe* ProbeLabelled(Scene& scene, const std::string& label) {
  for (Probe* p : scene.FindAll<Probe>()) {
    if (p->label == label) return p;
  }
  return nullptr;
}

// Each test gets a new library that knows the probe component types and holds one tuning record,
// so a change one test makes to "Balance" does not reach the next.
class ContentTest : public ProbeFixture {
 protected:
  ContentTest() : lib(ContentLibrary::Empty(ProbeRegistry())) {
    auto balance = std::make_shared<ProbeData>();
    // Scene references ("data": "Balance") and overrides ("Balance.Speed=2.5") look the record up
    // by this name.
    balance->Name = "Balance";
    lib->AddTuning(balance);
  }
  // The text must be valid JSON, since it is parsed here before the library sees it. Broken syntax
  // is covered by the NotJson case, which loads from a folder.
  Result<void> Build(const std::string& json, const std::vector<std::string>& overrides = {}) {
    return lib->BuildScene(JsonValue::parse(json), kFile, scene, overrides);
  }
  std::shared_ptr<ContentLibrary> lib;
};

// Bad content is refused with one line per problem: file, JSON path, problem.
struct BadSceneCase {
  const char* name;
  const char* json;
  // The whole list is compared, so the order counts, and an extra problem fails the test just as a
  // missing one does.
  Lines errors;
};
// GoogleTest finds this overload through the type's namespace and prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const BadSceneCase& c, std::ostream* os) { *os << c.name; }

// ContentTest is already a test class, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class BadSceneTest : public ContentTest, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(BadSceneTest, NamesTheFileThePathAndTheProblem) {
  auto r = Build(GetParam().json);
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(SplitLines(r.Error()), GetParam().errors);
  // A Probe writes its creation steps to the journal, so an empty one shows that checking ends
  // before anything is created. ButtonBoundToNoAction tests this best: its Probe is valid and
  // comes before the faulty button, so creating components while reading them would leave an
  // entry.
  EXPECT_EQ(TakeJournal(), Lines{}) << "no creation step may run for a refused scene";
}

// Paths in the errors count from zero: /objects/0/components/1 is the second component of the
// first object. In ReferenceToObjectWithoutTheComponent, "B" stands after the object that refers
// to it, yet the error says it has no TextLabel, not that it is missing, so references are checked
// against the whole file. The lambda's names become test names, so they must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Content, BadSceneTest,
    ::testing::Values(
        BadSceneCase{"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                     {R"(levels/village.json: /objects/0/components/0/type: unknown component type "Nope")"}},
        BadSceneCase{"UnknownField",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "bogus": 1}]}]})",
                     {"levels/village.json: /objects/0/components/0/bogus: unknown member"}},
        BadSceneCase{"WrongFieldType",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "x"}]}]})",
                     {"levels/village.json: /objects/0/components/0/value: expected an integer, got string"}},
        BadSceneCase{"EveryProblemOfAComponent",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 1.5, "flag": 3}]}]})",
                     {"levels/village.json: /objects/0/components/0/value: expected an integer, got number 1.5",
                      "levels/village.json: /objects/0/components/0/flag: expected true or false, got number 3"}},
        BadSceneCase{"ReferenceToNoObject",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Hud/Gone"}]}]})",
                     {R"(levels/village.json: /objects/0/components/0/target: no object "Hud/Gone")"}},
        BadSceneCase{"ReferenceToObjectWithoutTheComponent",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "text": "B"}]}, {"name": "B"}]})",
                     {R"(levels/village.json: /objects/0/components/0/text: object "B" has no TextLabel)"}},
        BadSceneCase{"ReferenceToNoTuningRecord",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "data": "Nothing"}]}]})",
                     {R"(levels/village.json: /objects/0/components/0/data: no tuning record "Nothing")"}},
        BadSceneCase{"ReferenceToNoTemplate",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Nothing"}]}]})",
                     {R"(levels/village.json: /objects/0/components/0/spawn: no template "Nothing")"}},
        BadSceneCase{"ReferenceNotAString",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": 3}]}]})",
                     {"levels/village.json: /objects/0/components/0/target: expected the name of a SceneObject (a "
                      "string), got number"}},
        BadSceneCase{"UnknownObjectMember", R"({"objects": [{"name": "A", "colour": [1, 2, 3]}]})",
                     {"levels/village.json: /objects/0/colour: unknown member"}},
        BadSceneCase{"NameNotAString", R"({"objects": [{"name": 5}]})",
                     {"levels/village.json: /objects/0/name: every object needs a name (a string)"}},
        BadSceneCase{"ShortPosition", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                     {"levels/village.json: /objects/0/position: expected an array of 3 numbers"}},
        BadSceneCase{"ProblemInAChild",
                     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                     {R"(levels/village.json: /objects/0/children/0/components/0/type: unknown component type "Nope")"}},
        BadSceneCase{"ButtonBoundToNoAction",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
                        {"type": "UiButton", "clickComponent": "Probe", "clickAction": "Explode"}]}]})",
                     {R"(levels/village.json: /objects/0/components/1/clickAction: Probe has no action "Explode")"}},
        BadSceneCase{"UnknownSceneMember", R"({"objects": [], "lights": 1})",
                     {"levels/village.json: /lights: unknown member"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seller comes first and refers to objects further down, so references cannot be resolved while
// objects are being read in order. "Hud/Wood" also leaves out the Panel level and must still find
// the label at Hud/Panel/Wood.
TEST_F(ContentTest, ResolvesReferencesAnywhereInTheFile) {
  auto r = Build(R"({"objects": [
    {"name": "Seller", "components": [{"type": "Probe", "label": "seller", "target": "Hud/Panel/Wood",
                                       "text": "Hud/Wood", "data": "Balance"}]},
    {"name": "Hud", "children": [{"name": "Panel", "children": [{"name": "Wood", "components": [{"type": "TextLabel"}]}]}]}
  ]})");
  ASSERT_TRUE(r.Ok()) << r.Error();
  Probe* seller = ProbeLabelled(scene, "seller");
  ASSERT_NE(seller, nullptr);
  SceneObject* wood = scene.FindByPath("Hud/Panel/Wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(seller->target.Get(), wood);
  EXPECT_EQ(seller->text.Get(), wood->GetComponent<TextLabel>());
  // Comparing addresses shows that the probe points at the library's own record and not at a copy
  // of it.
  EXPECT_EQ(seller->data.Get(), lib->FindTuning("Balance").get());
}

// `n` levels of `open`, then `inner`, then `n` of `close`: deep nesting.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
  // Built with loops, so a depth of 100000 costs this helper no stack. For example, "[", "1", "]"
  // and 2 give [[1]].
  std::string out;
  for (int i = 0; i < n; ++i) out += open;
  out += inner;
  for (int i = 0; i < n; ++i) out += close;
  return out;
}

// A content folder with problems: every one is reported, each naming its
// file (written {dir}/... below), its JSON path and the problem.
struct LoadCase {
  const char* name;
  // Only the tuning and templates folders are created for a case, so a path below another folder
  // would not be written, and no error would say so.
  std::vector<std::pair<std::string, std::string>> files;  // path below the folder, text
  // Each line must contain {dir}, which the test replaces with the real folder.
  Lines errors;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// These cases read a folder from disk and build no scene, so they do without the ContentTest
// fixture.
class ContentLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ContentLoadTest, ReportsEveryProblem) {
  namespace fs = std::filesystem;
  // The case's name is part of the folder's name, which keeps cases apart when they run side by
  // side. Whatever an earlier, interrupted run left there is removed first.
  const std::string dir = (fs::path(::testing::TempDir()) / ("hg_content_" + std::string(GetParam().name))).string();
  fs::remove_all(dir);
  fs::create_directories(fs::path(dir) / "tuning");
  fs::create_directories(fs::path(dir) / "templates");
  // The temporary stream closes at the end of the statement, so each file is fully written before
  // Load reads it.
  for (const auto& [path, text] : GetParam().files) std::ofstream(fs::path(dir) / path) << text;
  auto lib = ContentLibrary::Load(dir, ProbeRegistry());
  // Removed before the checks, because a failing ASSERT leaves the test at once and the folder
  // would stay behind.
  fs::remove_all(dir);
  ASSERT_FALSE(lib.Ok());
  Lines expected;
  // The line is a copy, as the parameter is const. Only the first {dir} is replaced, 5 being its
  // length. A line without one makes find return npos, and replace then throws std::out_of_range.
  for (std::string line : GetParam().errors) expected.push_back(line.replace(line.find("{dir}"), 5, dir));
  EXPECT_EQ(SplitLines(lib.Error()), expected);
}

// NotJson's text is 14 characters long, so byte 15 is where the input ran out. In Templates, a
// duplicate name and a missing root are listed ahead of a fault inside a root, although that fault
// is in a.json. 1e400 does not fit a double; 1e39 does, but it is past the largest float, about
// 3.4e38, and is listed after the others. In DeepNesting the reported path stops after eight
// steps, so the message stays short however deep the file goes.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentLoadTest,
    ::testing::Values(
        LoadCase{"TuningRecords",
                 {{"tuning/probes.json", R"([
                    {"name": "Good", "type": "ProbeData", "Speed": 2},
                    {"name": "Bad", "type": "ProbeData", "Speed": "fast", "Count": 1.5},
                    {"name": "Odd", "type": "Nothing"},
                    {"name": "Good", "type": "ProbeData"}])"}},
                 {"{dir}/tuning/probes.json: /1/Speed: expected a number, got string",
                  "{dir}/tuning/probes.json: /1/Count: expected an integer, got number 1.5",
                  R"({dir}/tuning/probes.json: /2/type: unknown tuning type "Nothing")",
                  R"({dir}/tuning/probes.json: /3/name: a second record named "Good")"}},
        LoadCase{"NotJson", {{"tuning/broken.json", R"({"name": "A", )"}},
                 {"{dir}/tuning/broken.json: not valid JSON (near byte 15)"}},
        LoadCase{"Templates",
                 {{"templates/a.json", R"({"name": "Citizen", "root": {"name": "C", "components": [{"type": "Nope"}]}})"},
                  {"templates/b.json", R"({"name": "Citizen", "root": {"name": "C"}})"},
                  {"templates/c.json", R"({"name": "Tree"})"}},
                 {R"({dir}/templates/b.json: /name: a second template named "Citizen")",
                  R"({dir}/templates/c.json: /: a template needs "name" (a string) and "root" (an object))",
                  R"({dir}/templates/a.json: /root/components/0/type: unknown component type "Nope")"}},
        // Numbers past a double and nesting deep enough to overflow the
        // stack of a recursive copy or builder are refused, never a crash.
        LoadCase{"NumbersBeyondRange",
                 {{"tuning/big.json", R"({"name": "Big", "type": "ProbeData", "Speed": 1e400})"},
                  {"templates/far.json", R"({"name": "Far", "root": {"name": "F", "position": [0, -1e400, 0]}})"},
                  {"templates/wide.json", R"({"name": "Wide", "root": {"name": "W", "scale": [1, 1e39, 1]}})"}},
                 {"{dir}/templates/far.json: /root/position/1: number -1e400 is out of range",
                  "{dir}/tuning/big.json: /Speed: number 1e400 is out of range",
                  "{dir}/templates/wide.json: /root/scale: expected 3 numbers within the float range, got [1,1e+39,1]"}},
        LoadCase{"DeepNesting",
                 {{"tuning/deep.json",
                   R"({"name": "Deep", "type": "ProbeData", "Speed": )" + Nested("[", "1", "]", 100000) + "}"},
                  {"templates/deep.json",
                   R"({"name": "Deep", "root": )" + Nested(R"({"name": "a", "children": [)", "", "]}", 100000) + "}"}},
                 {"{dir}/templates/deep.json: /root/children/0/children/0/children/0/children/...: nested deeper "
                  "than 64 levels",
                  "{dir}/tuning/deep.json: /Speed/0/0/0/0/0/0/0/...: nested deeper than 64 levels"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentFolder, AJsonNameThatIsNoFileIsSkippedWithAWarning) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "hg_content_folder_named_json";
  fs::remove_all(dir);
  // This makes a folder whose name ends in .json, which a search by extension alone would take for
  // a file.
  fs::create_directories(dir / "tuning" / "odd.json");
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "tuning" / "good.json") << R"({"name": "Good", "type": "ProbeData", "Speed": 2})";
  // Must exist before Load runs, or the warning would be logged with nothing capturing it.
  LogCapture log;
  auto lib = ContentLibrary::Load(dir.string(), ProbeRegistry());
  fs::remove_all(dir);
  ASSERT_TRUE(lib.Ok()) << lib.Error();
  // Skipping the odd entry must not cost the records beside it.
  EXPECT_TRUE(lib.Value()->FindTuning("Good"));
  EXPECT_EQ(log.CountContaining("odd.json is not a file"), 1);
}

// A scene document parsed elsewhere gets the same limit as a file.
TEST_F(ContentTest, DeeplyNestedSceneObjectsAreRefused) {
  // This document does not pass through the folder loader, so BuildScene has to apply the depth
  // limit itself, before it walks the objects.
  auto doc = JsonValue::parse(R"({"objects": [)" + Nested(R"({"name": "a", "children": [)", "", "]}", 20000) + "]}");
  auto r = lib->BuildScene(doc, kFile, scene);
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.Error(), "levels/village.json: /objects/0/children/0/children/0/children/0/...: nested deeper than 64 levels");
  // Not even the outermost objects, which are within the limit, may have been created.
  EXPECT_EQ(TakeJournal(), Lines{});
}

// Overrides from the command line ("--set NAME.FIELD=VALUE") apply before the
// creation steps.
struct OverrideCase {
  const char* name;
  const char* assignment;
  // Left null in the cases that expect an error, where it is not called. A case with neither a
  // check nor an error would throw std::bad_function_call.
  std::function<void(ContentLibrary&, Scene&)> check;  // on success
  const char* error;                                                   // nullptr: success
};
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

class OverrideTest : public ContentTest, public ::testing::WithParamInterface<OverrideCase> {};

// Two components share the type name Probe, so a check can tell "the first one" from "all of
// them". The third is registered as "Renamed" and is reached by that name. The labels let the
// checks find each one afterwards.
constexpr const char* kOverrideScene = R"({"objects": [
  {"name": "First", "components": [{"type": "Probe", "label": "first", "value": 1}]},
  {"name": "Second", "components": [{"type": "Probe", "label": "second", "value": 2}]},
  {"name": "Third", "components": [{"type": "Renamed", "label": "renamed", "value": 3}]}
]})";

TEST_P(OverrideTest, AppliesOrRefuses) {
  const OverrideCase& c = GetParam();
  auto r = Build(kOverrideScene, {c.assignment});
  if (c.error) {
    ASSERT_FALSE(r.Ok());
    // An override's error starts with the --set text itself and not with the scene's file name,
    // since the fault is on the command line.
    EXPECT_EQ(r.Error(), c.error);
    EXPECT_EQ(TakeJournal(), Lines{});
  } else {
    ASSERT_TRUE(r.Ok()) << r.Error();
    c.check(*lib, scene);
  }
}

// Gives the library's own record, so a check sees what the override wrote. The pointer is not
// tested, so the library must hold "Balance", as ContentTest's does.
ProbeData& Balance(ContentLibrary& lib) { return *lib.Tuning<ProbeData>("Balance"); }

INSTANTIATE_TEST_SUITE_P(
    Content, OverrideTest,
    ::testing::Values(
        OverrideCase{"TuningFloat", "Balance.Speed=2.5",
                     [](ContentLibrary& l, Scene&) { EXPECT_EQ(Balance(l).Speed, 2.5f); }, nullptr},
        OverrideCase{"TuningInt", "Balance.Count=-3",
                     [](ContentLibrary& l, Scene&) { EXPECT_EQ(Balance(l).Count, -3); }, nullptr},
        OverrideCase{"FirstComponentBeforeItsCreation", "Probe.value=7",
                     [](ContentLibrary&, Scene& s) {
                       // The value noted during Awake is 7, not the file's 1. Checking the field
                       // afterwards would not show whether the override came before the creation
                       // steps or after them.
                       EXPECT_EQ(ProbeLabelled(s, "first")->valueSeenInAwake, 7);
                       // The second Probe keeps the 2 from the scene text: an override by type
                       // name changes the first match alone.
                       EXPECT_EQ(ProbeLabelled(s, "second")->value, 2);
                     },
                     nullptr},
        OverrideCase{"BareWordIsAString", "Probe.label=hello",
                     [](ContentLibrary&, Scene& s) {
                       // The override changes the label itself, so the probe is now found under
                       // its new one.
                       EXPECT_NE(ProbeLabelled(s, "hello"), nullptr);
                     },
                     nullptr},
        OverrideCase{"Bool", "Probe.flag=true",
                     [](ContentLibrary&, Scene& s) {
                       EXPECT_TRUE(ProbeLabelled(s, "first")->flag);
                     },
                     nullptr},
        OverrideCase{"RegisteredName", "Renamed.value=9",
                     [](ContentLibrary&, Scene& s) {
                       EXPECT_EQ(ProbeLabelled(s, "renamed")->value, 9);
                     },
                     nullptr},
        OverrideCase{"NoEquals", "Probe.value", nullptr, "--set Probe.value: expected NAME.FIELD=VALUE"},
        OverrideCase{"NoDot", "value=3", nullptr, "--set value=3: expected NAME.FIELD=VALUE"},
        OverrideCase{"NoName", ".value=3", nullptr, "--set .value=3: expected NAME.FIELD=VALUE"},
        OverrideCase{"NoField", "Probe.=3", nullptr, "--set Probe.=3: expected NAME.FIELD=VALUE"},
        OverrideCase{"UnknownName", "Nobody.value=1", nullptr,
                     R"(--set Nobody.value=1: no tuning record or component named "Nobody")"},
        OverrideCase{"UnknownField", "Probe.nothing=1", nullptr, "--set Probe.nothing=1: /nothing: unknown member"},
        OverrideCase{"WrongType", "Probe.value=abc", nullptr,
                     "--set Probe.value=abc: /value: expected an integer, got string"},
        OverrideCase{"WrongTuningType", "Balance.Speed=fast", nullptr,
                     "--set Balance.Speed=fast: /Speed: expected a number, got string"}),
    [](const auto& info) { return std::string(info.param.name); });

// The root's probe names the same child in two ways, once with the root's name in front
// ("Citizen/Hat") and once from below it ("Hat"). Both must resolve inside a copy.
constexpr const char* kCitizen = R"({"name": "Citizen", "root": {
  "name": "Citizen", "components": [{"type": "Probe", "label": "citizen", "target": "Citizen/Hat", "text": "Hat"}],
  "children": [{"name": "Hat", "components": [{"type": "TextLabel"}, {"type": "Probe", "label": "hat"}]}]}})";

TEST_F(ContentTest, TemplateCopiesRunTheirCreationStepsDuringTheCopy) {
  ASSERT_TRUE(lib->AddTemplate(JsonValue::parse(kCitizen), "templates/citizen.json").Ok());
  const ObjectTemplate* citizen = lib->FindTemplate("Citizen").get();
  ASSERT_NE(citizen, nullptr);

  SceneObject& one = citizen->Instantiate(scene, {1, 0, 2}, Quat::Identity());
  // Read straight after Instantiate with no Step between, so the steps must have run before it
  // returned. The parent is awake and enabled before its child.
  EXPECT_EQ(TakeJournal(), (Lines{"citizen.Awake", "citizen.OnEnable", "hat.Awake", "hat.OnEnable"}));
  SceneObject& two = citizen->Instantiate(scene, {5, 0, 5}, Quat::Identity());
  // Drops the second copy's creation entries, so that the journal read after Step holds nothing
  // but what Step did.
  TakeJournal();

  EXPECT_EQ(one.Node().Position(), (Vec3{1, 0, 2}));
  EXPECT_EQ(two.Node().Position(), (Vec3{5, 0, 5}));
  // Each copy's references point into the copy itself.
  for (SceneObject* copy : {&one, &two}) {
    // Both copies have the same names, so a lookup through the whole scene could give the second
    // copy the first one's hat.
    Probe* p = copy->GetComponent<Probe>();
    SceneObject* hat = copy->Node().Children().front();
    EXPECT_EQ(p->target.Get(), hat);
    EXPECT_EQ(p->text.Get(), hat->GetComponent<TextLabel>());
  }
  // One Step runs Start for all four probes, in creation order, before the first Update. A Start
  // followed at once by its own Update would give a different order.
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"citizen.Start", "hat.Start", "citizen.Start", "hat.Start", "citizen.Update",
                                  "hat.Update", "citizen.Update", "hat.Update"}));
}

// The fault is found when the template is added, not when the first copy is made.
TEST_F(ContentTest, BadTemplateIsRefused) {
  auto r = lib->AddTemplate(JsonValue::parse(R"({"name": "Broken", "root": {"name": "B", "components": [{"type": "Nope"}]}})"),
                            "templates/broken.json");
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.Error(), R"(templates/broken.json: /root/components/0/type: unknown component type "Nope")");
  // A refused template must not stay in the library, where a later lookup could hand it out.
  EXPECT_EQ(lib->FindTemplate("Broken"), nullptr);
}

// A click only acts on a button that is active in the hierarchy and
// interactable.
struct ClickCase {
  const char* name;
  // Runs after the scene is built and before the click, and puts the scene into the state under
  // test.
  std::function<void(Scene&, UiButton&)> prepare;
  bool acts;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class UiButtonTest : public ContentTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(UiButtonTest, ClickActsOnlyWhenUsable) {
  ASSERT_TRUE(Build(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Probe", "label": "shop"}]},
    {"name": "Panel", "children": [{"name": "Buy", "components": [
      {"type": "UiButton", "caption": "Buy", "clickTarget": "Shop", "clickComponent": "Probe", "clickAction": "Poke"}]}]}
  ]})").Ok());
  // Safe to follow without a null check only because the ASSERT above has stopped the test if the
  // scene was refused.
  UiButton* button = scene.FindByPath("Panel/Buy")->GetComponent<UiButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), "Buy");
  GetParam().prepare(scene, *button);
  // Clears the shop's creation entries and anything prepare caused, such as steps run when the
  // shop is destroyed, so that only the click's effect is compared.
  TakeJournal();
  button->Click();
  // The action must run within Click itself, exactly once, as no Step follows.
  EXPECT_EQ(TakeJournal(), GetParam().acts ? Lines{"shop.Poke"} : Lines{});
}

// ParentInactive leaves the button's own active flag alone, so a check of that flag by itself
// would let the click through. In TargetDestroyed the button is still usable but its target is
// gone, and the click must then do nothing.
INSTANTIATE_TEST_SUITE_P(
    Content, UiButtonTest,
    ::testing::Values(ClickCase{"Usable", [](Scene&, UiButton&) {}, true},
                      ClickCase{"NotInteractable", [](Scene&, UiButton& b) { b.SetInteractable(false); }, false},
                      ClickCase{"Inactive", [](Scene&, UiButton& b) { b.Object().SetActive(false); }, false},
                      ClickCase{"ParentInactive",
                                [](Scene&, UiButton& b) { b.Object().Node().Parent()->SetActive(false); }, false},
                      ClickCase{"TargetDestroyed",
                                [](Scene& s, UiButton&) { s.DestroyImmediate(*s.FindByPath("Shop")); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hg::test
