// Rotations, node placement and the seeded random source.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Random.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
  Vec3 degrees;
  Vec3 forward;  // where the rotation turns Vec3::Forward()
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z; }

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, TurnsForwardAndReadsBack) {
  const EulerCase& c = GetParam();
  // Angles are in degrees, in the order x, y, z.
  Quat q = Quat::Euler(c.degrees.x, c.degrees.y, c.degrees.z);
  ExpectNear(q * Vec3::Forward(), c.forward);
  // Reading angles back loses more precision than turning a vector, hence the wider tolerance.
  ExpectNear(q.EulerAngles(), c.degrees, 1e-2f);
  // Forward alone would lose the roll about it; with the turned up vector added, LookRotation can
  // rebuild the whole rotation.
  EXPECT_NEAR(Quat::Angle(Quat::LookRotation(c.forward, q * Vec3::Up()), q), 0, 0.05f);
}

// A positive x angle tips forward down: 30 degrees gives y = -sin 30 = -0.5 and z = cos 30 =
// 0.866. A z angle leaves forward alone. In the last case y = sin 45 = 0.707 and x = cos 45 * sin
// 170 = 0.123, whatever the roll of -60.
INSTANTIATE_TEST_SUITE_P(Math, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}}, EulerCase{{30, 0, 0}, {0, -0.5f, 0.8660254f}},
                                           EulerCase{{0, 0, 45}, {0, 0, 1}},
                                           EulerCase{{-45, 170, -60}, {0.1227878f, 0.7071068f, -0.6963642f}}));

TEST(QuatTest, RotateTowardsTurnsAtMostTheGivenAngle) {
  Quat from = Quat::Identity();
  Quat to = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 30)), 30, 1e-2f);
  // The target is 90 degrees away, so a step of 120 must end exactly on it and not overshoot.
  EXPECT_EQ(Quat::RotateTowards(from, to, 120), to);
  // Straight up has no yaw: any right will do, but forward must be kept.
  ExpectNear(Quat::LookRotation({0, 5, 0}) * Vec3::Forward(), {0, 1, 0});
  // A zero vector has no direction; the result is the identity, not a quaternion of NaNs.
  EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
}

class SceneNodeTest : public SceneFixture {};

TEST_F(SceneNodeTest, ChildPlacementFollowsParentAndSurvivesReparenting) {
  SceneObject& parent = scene.CreateObject("Parent");
  parent.Node().SetLocalPosition({10, 0, 0});
  parent.Node().SetLocalRotation(Quat::Euler(0, 90, 0));
  parent.Node().SetLocalScale({2, 2, 2});
  SceneObject& child = scene.CreateObject("Child", &parent);
  child.Node().SetLocalPosition({1, 0, 0});

  // Scale, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), the quarter turn makes it
  // (0, 0, -2), and the parent's position gives (10, 0, -2).
  ExpectNear(child.Node().Position(), {10, 0, -2});
  ExpectNear(child.Node().Forward(), {1, 0, 0});
  ExpectNear(parent.Node().InverseTransformPoint(child.Node().Position()), {1, 0, 0});
  child.Node().SetPosition({12, 0, 0});
  // The same steps undone: (12, 0, 0) less the parent's position is (2, 0, 0), turned back (0, 0,
  // 2), and halved (0, 0, 1).
  ExpectNear(child.Node().LocalPosition(), {0, 0, 1});

  child.Node().SetParent(nullptr);  // keeps the world placement
  ExpectNear(child.Node().Position(), {12, 0, 0});
  ExpectNear(child.Node().Forward(), {1, 0, 0});
  EXPECT_TRUE(parent.Node().Children().empty());
}

TEST(RandomTest, SameSeedSameRunAndRangesHold) {
  auto draw = [] {
    std::vector<float> out;
    // Packs two draws into one number: the integer as hundreds, the float as the rest. 225 stands
    // for 2 and 25.
    for (int i = 0; i < 1000; ++i) out.push_back(Random::Range(20, 30) + 100.f * Random::RangeInt(0, 3));
    return out;
  };
  Random::Seed(7);
  std::vector<float> first = draw();
  Random::Seed(7);
  EXPECT_EQ(draw(), first);

  bool seen[3] = {};
  for (float v : first) {
    int i = static_cast<int>(v / 100.f);
    // These checks must abort the test, because i indexes seen below.
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 3);  // the upper end of RangeInt is excluded
    seen[i] = true;
    float f = v - 100.f * i;
    EXPECT_GE(f, 20.f);
    EXPECT_LE(f, 30.f);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With the bounds reversed the first one is returned.
  EXPECT_EQ(Random::RangeInt(4, 2), 4);
}

}  // namespace
}  // namespace hg::test
