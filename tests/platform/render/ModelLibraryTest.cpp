/*
 * Checks how JSON descriptions become meshes. Most tests call ModelLibrary::Build on a description
 * held in memory, with included models served from a table, and compare bounds, groups, normals
 * and motion with values worked out by hand. The rest make a ModelLibrary over a folder, to cover
 * file names, sharing of built models, unreadable files and the shipped content. Failures come
 * back as a Result with a message, which the tests match in part or in full.
 */
#include "platform/render/ModelLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace hg {
namespace {

// Loads included models from a table instead of files.
ModelLibrary::Loader TableLoader(std::map<std::string, JsonValue> models) {
  // The closure owns the table, so the loader stays valid after this function's argument is gone.
  return [models = std::move(models)](const std::string& name) -> Result<JsonValue> {
    auto it = models.find(name);
    // Worded as the MissingInclude case below expects it, since Build passes the loader's message
    // on.
    if (it == models.end()) return Fail("no model \"" + name + "\"");
    return it->second;
  };
}

// Builds a description that is meant to succeed. A failure is recorded with its message and an
// empty mesh returned, because gtest's ASSERT macros can't be used in a function that returns a
// value.
ModelMesh BuildOk(const JsonValue& desc, std::map<std::string, JsonValue> others = {}) {
  auto mesh = ModelLibrary::Build("test", desc, TableLoader(std::move(others)));
  EXPECT_TRUE(mesh.Ok()) << (mesh.Ok() ? "" : mesh.Error());
  return mesh.Ok() ? std::move(mesh).Value() : ModelMesh{};
}

struct ShapeCase {
  const char* shape;
  Vec3 size;
  // A lower limit, not an exact count, for round shapes built with 8 segments. A box needs 6 faces
  // of 2 triangles, so 12.
  size_t minTriangles;
};

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

// Every primitive is a closed convex solid fitted into its size box, with
// each face turned outward: the lighting and the back-face culling of the
// renderer both depend on that.
TEST_P(PrimitiveTest, FitsItsBoxAndFacesOutward) {
  const ShapeCase& c = GetParam();
  JsonValue desc = {{"parts", {{{"shape", c.shape}, {"size", {c.size.x, c.size.y, c.size.z}}, {"segments", 8}}}}};
  ModelMesh mesh = BuildOk(desc);
  ASSERT_EQ(mesh.groups.size(), 1u);
  const auto& v = mesh.groups[0].vertices;
  // Vertices are not shared through an index: every three in a row make one triangle, which the
  // loop below relies on.
  ASSERT_EQ(v.size() % 3, 0u);
  EXPECT_GE(v.size() / 3, c.minTriangles);
  Vec3 half = c.size * 0.5f;
  EXPECT_NEAR(mesh.boundsMax.x, half.x, 1e-4f);
  EXPECT_NEAR(mesh.boundsMin.x, -half.x, 1e-4f);
  EXPECT_NEAR(mesh.boundsMax.y, half.y, 1e-4f);
  EXPECT_NEAR(mesh.boundsMin.y, -half.y, 1e-4f);
  EXPECT_LE(mesh.boundsMax.z, half.z + 1e-4f);
  for (size_t i = 0; i < v.size(); i += 3) {
    Vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
    Vec3 n = v[i].normal;
    EXPECT_NEAR(n.Length(), 1, 1e-4f);
    // The solid is convex and centred on the origin, so an outward normal points the same way as
    // the line from the origin to the triangle's middle. A negative product means the face looks
    // inward.
    EXPECT_GT(n.Dot(centroid), 0) << c.shape << " triangle " << i / 3 << " faces inward";
    // The stored normal is the winding's: counter-clockwise seen from outside.
    Vec3 wound = (v[i + 1].position - v[i].position).Cross(v[i + 2].position - v[i].position).Normalized();
    // Both are unit vectors, so 1 means the same direction; a triangle wound the other way would
    // give -1.
    EXPECT_NEAR(wound.Dot(n), 1, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest,
                         ::testing::Values(ShapeCase{"box", {2, 1, 4}, 12}, ShapeCase{"cylinder", {1, 3, 1}, 32},
                                           ShapeCase{"cone", {2, 2, 2}, 16}, ShapeCase{"sphere", {1, 1, 1}, 48},
                                           ShapeCase{"capsule", {1, 3, 1}, 48}),
                         [](const auto& info) { return std::string(info.param.shape); });

TEST(ModelLibraryTest, PartsArePlacedScaledAndTurned) {
  // A 2 x 1 x 4 box turned a quarter about y lies 4 along x and 2 along z.
  JsonValue desc = {{"parts",
                     {{{"shape", "box"}, {"size", {2, 1, 4}}, {"position", {1, 2, 3}}, {"rotation", {0, 90, 0}},
                       {"colour", {0.2, 0.4, 0.6}}}}}};
  ModelMesh mesh = BuildOk(desc);
  // After the turn the box reaches 2 either side of x = 1, from -1 to 3, and 1 either side of z =
  // 3, from 2 to 4. Its height of 1 about y = 2 starts at 1.5.
  EXPECT_NEAR(mesh.boundsMin.x, -1, 1e-4f);
  EXPECT_NEAR(mesh.boundsMax.x, 3, 1e-4f);
  EXPECT_NEAR(mesh.boundsMin.z, 2, 1e-4f);
  EXPECT_NEAR(mesh.boundsMax.z, 4, 1e-4f);
  EXPECT_NEAR(mesh.boundsMin.y, 1.5f, 1e-4f);
  Vec3 c = mesh.groups[0].vertices[0].colour;
  EXPECT_FLOAT_EQ(c.y, 0.4f);
}

TEST(ModelLibraryTest, PlaneIsOneUpwardQuad) {
  ModelMesh mesh = BuildOk({{"parts", {{{"shape", "plane"}, {"size", {10, 0, 6}}}}}});
  const auto& v = mesh.groups[0].vertices;
  // Two triangles, both facing up: no underside is built.
  ASSERT_EQ(v.size(), 6u);
  for (const MeshVertex& x : v) EXPECT_EQ(x.normal, (Vec3{0, 1, 0}));
  EXPECT_NEAR(mesh.boundsMax.x - mesh.boundsMin.x, 10, 1e-5f);
  EXPECT_NEAR(mesh.boundsMax.z - mesh.boundsMin.z, 6, 1e-5f);
}

TEST(ModelLibraryTest, IncludedModelsArePlacedAndKeepTheirLimbGroups) {
  JsonValue arm = {{"pivots", {{"armR", {0.5, 1, 0}}}},
                   {"parts", {{{"shape", "box"}, {"size", {0.2, 1, 0.2}}, {"position", {0.5, 0.5, 0}}, {"group", "armR"}},
                              {{"shape", "box"}, {"size", {1, 1, 1}}}}}};
  JsonValue desc = {{"parts",
                     {{{"shape", "model"}, {"model", "arm"}, {"position", {0, 0, 10}}, {"scale", {2, 2, 2}}},
                      {{"shape", "model"}, {"model", "arm"}, {"position", {5, 0, 0}}, {"group", "armL"}}}}};
  ModelMesh mesh = BuildOk(desc, {{"arm", arm}});
  // Both copies bring an armR pivot, which placed in this model would be (1, 2, 10) and (5.5, 1,
  // 0). The merged group is expected to keep the first.
  const MeshGroup* r = mesh.FindGroup("armR");
  const MeshGroup* l = mesh.FindGroup("armL");
  const MeshGroup* body = mesh.FindGroup("");
  ASSERT_TRUE(r && l && body);
  // The first copy: pivot moved and scaled with the include.
  EXPECT_EQ(r->pivot, (Vec3{1, 2, 10}));
  // The second copy's body part went into the forced group; its own armR
  // part kept armR, so the body holds the first copy's box only.
  EXPECT_EQ(body->vertices.size(), 36u);
  EXPECT_EQ(l->vertices.size(), 36u);
  // A box is 12 triangles, or 36 vertices, so armR holds the arm boxes of both copies.
  EXPECT_EQ(r->vertices.size(), 72u);
}

TEST(ModelLibraryTest, MotionIsReadWithDefaultsAndLimits) {
  ModelMesh burst = BuildOk({{"parts", {{{"shape", "box"}}}}, {"motion", {{"kind", "burst"}, {"count", 5000}}}});
  EXPECT_EQ(burst.motion.kind, ModelMotion::Kind::Burst);
  // The count is cut to the limit of 256 rather than refused.
  EXPECT_EQ(burst.motion.count, 256);
  ModelMesh expand =
      BuildOk({{"parts", {{{"shape", "box"}}}}, {"motion", {{"kind", "expand"}, {"to", 3}, {"fade", false}}}});
  EXPECT_EQ(expand.motion.kind, ModelMotion::Kind::Expand);
  EXPECT_FLOAT_EQ(expand.motion.to, 3);
  EXPECT_FALSE(expand.motion.fade);
  ModelMesh still = BuildOk({{"parts", {{{"shape", "box"}}}}});
  EXPECT_EQ(still.motion.kind, ModelMotion::Kind::None);
}

struct BadCase {
  const char* name;
  const char* json;
  const char* message;  // a part of the expected message
};

class BadModelTest : public ::testing::TestWithParam<BadCase> {};

// Bad content is reported with where it is and what is wrong, never a crash.
TEST_P(BadModelTest, FailsWithWhereAndWhat) {
  const BadCase& c = GetParam();
  // Two models that include each other. The loop closes only at the second step, so finding it
  // takes the whole chain of includes, not just a comparison of a model with its direct parent.
  std::map<std::string, JsonValue> others = {
      {"loopA", JsonValue::parse(R"({"parts": [{"shape": "model", "model": "loopB"}]})")},
      {"loopB", JsonValue::parse(R"({"parts": [{"shape": "model", "model": "loopA"}]})")}};
  auto mesh = ModelLibrary::Build("test", JsonValue::parse(c.json), TableLoader(others));
  ASSERT_FALSE(mesh.Ok());
  EXPECT_NE(mesh.Error().find(c.message), std::string::npos) << mesh.Error();
}

// Some cases also fix the order of the checks. 1e39 is a valid double but beyond a float's largest
// value, about 3.4e38, so it parses and is refused when the size is read. A duration of -1e300 is
// both negative and out of range, and the range is what must be reported. The motion cases with
// empty parts leave the motion as the one thing to fail. Part indices in messages count from 0.
INSTANTIATE_TEST_SUITE_P(
    Content, BadModelTest,
    ::testing::Values(
        BadCase{"NotAnObject", "[1, 2]", "a model is a JSON object"},
        BadCase{"NoParts", R"({"motion": {"kind": "bob"}})", "parts: expected an array"},
        BadCase{"UnknownShape", R"({"parts": [{"shape": "torus"}]})", "parts[0].shape: unknown shape \"torus\""},
        BadCase{"ShortSize", R"({"parts": [{"shape": "box"}, {"shape": "box", "size": [1, 2]}]})",
                "parts[1].size: expected three numbers"},
        BadCase{"NegativeSize", R"({"parts": [{"shape": "box", "size": [1, -2, 1]}]})", "cannot be negative"},
        BadCase{"TextColour", R"({"parts": [{"shape": "box", "colour": "red"}]})", "colour: expected three numbers"},
        BadCase{"MissingInclude", R"({"parts": [{"shape": "model", "model": "nothing"}]})", "no model \"nothing\""},
        BadCase{"IncludeWithoutName", R"({"parts": [{"shape": "model"}]})", "needs a \"model\" name"},
        BadCase{"IncludeCycle", R"({"parts": [{"shape": "model", "model": "loopA"}]})", "includes itself"},
        BadCase{"UnknownMotion", R"({"parts": [], "motion": {"kind": "dance"}})", "unknown motion \"dance\""},
        BadCase{"SizeBeyondFloat", R"({"parts": [{"shape": "box", "size": [1, 1e39, 1]}]})",
                "parts[0].size: expected finite numbers, got [1,1e+39,1]"},
        BadCase{"DurationBeyondFloat", R"({"parts": [], "motion": {"kind": "burst", "duration": -1e300}})",
                "motion.duration: expected a number within the float range"},
        BadCase{"ZeroDuration", R"({"parts": [], "motion": {"kind": "burst", "duration": 0}})",
                "duration: must be more than 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelLibraryTest, FileNamesCannotLeaveTheFolderAndFailuresAreRemembered) {
  ModelLibrary lib(HG_TEST_ASSETS_DIR "/models");
  // This must fail on the name itself; the missing model below gets a different message.
  auto escape = lib.Get("../scenes/village");
  ASSERT_FALSE(escape.Ok());
  EXPECT_NE(escape.Error().find("not a plain file name"), std::string::npos);
  auto missing = lib.Get("no-such-model");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.Error().find("no model \"no-such-model\""), std::string::npos);
  auto tree = lib.Get("tree");
  ASSERT_TRUE(tree.Ok()) << tree.Error();
  // The same address means the same mesh. The result held in tree keeps the first one alive, so a
  // second build could not land at its address.
  EXPECT_EQ(lib.Get("tree").Value().get(), tree.Value().get());  // built once
}

// A model file that no parser could hold is an error naming the file and the
// place, never an abort or a stack overflow.
TEST(ModelLibraryTest, HostileFilesAreErrorsWithTheirPath) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "hg_hostile_models";
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // library reads it.
  std::ofstream(dir / "huge.json") << R"({"parts": [{"shape": "box", "size": [1, 1e400, 1]}]})";
  std::ofstream(dir / "deep.json") << R"({"parts": [{"shape": "box", "size": )" << std::string(100000, '[')
                                   << std::string(100000, ']') << "}]}";
  ModelLibrary lib(dir.string());
  // Compared whole, path included. 1e400 is too large even for a double, so it fails in parsing,
  // unlike 1e39 above. The deep file's place is shortened after a few levels instead of listing
  // them all.
  const std::pair<const char*, std::string> cases[] = {
      {"huge", (dir / "huge.json").string() + ": /parts/0/size/1: number 1e400 is out of range"},
      {"deep", (dir / "deep.json").string() + ": /parts/0/size/0/0/0/0/0/...: nested deeper than 64 levels"},
  };
  for (const auto& [name, message] : cases) {
    auto mesh = lib.Get(name);
    ASSERT_FALSE(mesh.Ok()) << name;
    EXPECT_EQ(mesh.Error(), message);
  }
  fs::remove_all(dir);
}

// The shipped models: every file builds, every building and unit has its
// five stages, and units have the limbs their animations swing.
TEST(ShippedModelsTest, EveryModelBuildsAndEveryStageExists) {
  ModelLibrary lib(HG_TEST_ASSETS_DIR "/models");
  auto names = lib.ListModels();
  // Without this an empty folder would pass the loop below unchecked.
  ASSERT_FALSE(names.empty());
  for (const std::string& n : names) {
    auto m = lib.Get(n);
    ASSERT_TRUE(m.Ok()) << m.Error();
    EXPECT_GT(m.Value()->VertexCount(), 0u) << n;
  }
  for (const char* kind : {"mainhouse", "sawmill", "smithy", "towershouse", "bank", "citizen", "warrior", "enemy"}) {
    std::vector<std::vector<float>> stages;
    for (int s = 1; s <= 5; ++s) {
      auto m = lib.Get(std::string(kind) + "-" + std::to_string(s));
      ASSERT_TRUE(m.Ok()) << m.Error();
      // Six floats per vertex, position then colour, in group order, so that two stages can be
      // compared as plain vectors. Normals and group names are left out.
      std::vector<float> flat;
      for (const MeshGroup& g : m.Value()->groups) {
        for (const MeshVertex& v : g.vertices) flat.insert(flat.end(), {v.position.x, v.position.y, v.position.z,
                                                                        v.colour.x, v.colour.y, v.colour.z});
      }
      stages.push_back(std::move(flat));
    }
    // Stages are told apart: no two are the same shape in the same colours.
    for (size_t a = 0; a < stages.size(); ++a) {
      // Compares each pair once, 10 for the five stages; the message adds 1 because stages are
      // numbered from 1.
      for (size_t b = a + 1; b < stages.size(); ++b) EXPECT_NE(stages[a], stages[b]) << kind << " stages " << a + 1 << ", " << b + 1;
    }
  }
  for (const char* unit : {"citizen-1", "warrior-3", "enemy-5"}) {
    // Used without a check because the stage loop above has already stopped the test if one of
    // these failed to load.
    auto m = lib.Get(unit);
    for (const char* limb : {"armR", "armL", "legR", "legL"}) {
      EXPECT_NE(m.Value()->FindGroup(limb), nullptr) << unit << " lacks " << limb;
    }
  }
}

}  // namespace
}  // namespace hg
