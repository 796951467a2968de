// The JSON field reader and writer on a record that uses every kind of field.
#include "platform/scene/JsonFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"

namespace hg {
namespace {

// Writes records to JSON with WriteJson, reads them back with ReadJson and checks the exact text,
// the values and the error messages. A record describes itself through VisitFields, which serves
// writing and reading alike, so the names given there are the JSON member names. Sample covers the
// kinds of field, with this small record nested in it directly, in a list by value and in a list
// of shared pointers. The nonzero defaults let the tests tell a member that was left out from one
// that was read.
class Inner final : public Record {
 public:
  std::string Name = "inner";
  int Count = 7;
  void VisitFields(FieldVisitor& v) override {
    v.Field("Name", Name);
    v.Field("Count", Count);
  }
};

// Stands in for a reference field without needing a scene. The writer leaves such a field out, and
// the reader reports a problem if the member is present.
class FakeRef final : public RefSlot {
 public:
  RefKind Kind() const override { return RefKind::Object; }
  std::string TargetTypeName() const override { return "SceneObject"; }
  void Reset() override {}
};

class Sample final : public Record {
 public:
  int Count = 0;
  float Speed = 0.1f;
  bool Flag = false;
  std::string Label = "x";
  Vec2 Size{1, 2};
  Vec3 Pos{1.5f, -2, 0.25f};
  Quat Turn = Quat::Identity();
  Inner Child;
  FakeRef Target;
  std::vector<int> Numbers;
  std::vector<Inner> Values;
  std::vector<std::shared_ptr<Inner>> Shared;

  // The order of these calls is the order of members in the written text, so moving a line changes
  // the output that the first test compares.
  void VisitFields(FieldVisitor& v) override {
    v.Field("Count", Count);
    v.Field("Speed", Speed);
    v.Field("Flag", Flag);
    v.Field("Label", Label);
    v.Field("Size", Size);
    v.Field("Pos", Pos);
    v.Field("Turn", Turn);
    v.Field("Child", Child);
    v.Field("Target", Target);
    v.Field("Numbers", Numbers);
    v.Field("Values", Values);
    v.Field("Shared", Shared);
  }
};

TEST(JsonFieldsTest, WritesCompactMembersInFieldOrder) {
  Sample s;
  s.Count = -3;
  s.Speed = 1.0f;
  s.Numbers = {1, 2};
  s.Values.resize(1);
  s.Shared.push_back(std::make_shared<Inner>());
  s.Shared[0]->Name = "tab\there";
  // Whole floats keep a decimal part (1.0) while ints do not, and the identity rotation is written
  // as three zeros. Target is missing because references are not written. The name set above holds
  // a real tab; in this raw literal it appears as a backslash and a t, the JSON escape.
  EXPECT_EQ(WriteJson(s),
            R"({"Count":-3,"Speed":1.0,"Flag":false,"Label":"x","Size":[1.0,2.0],"Pos":[1.5,-2.0,0.25],)"
            R"("Turn":[0.0,0.0,0.0],"Child":{"Name":"inner","Count":7},"Numbers":[1,2],)"
            R"("Values":[{"Name":"inner","Count":7}],"Shared":[{"Name":"tab\there","Count":7}]})");
}

TEST(JsonFieldsTest, FloatsAreWrittenShortestAndReadBackExactly) {
  // Covers values with no exact binary form, a small negative one, one close to the largest float,
  // and 16777216 (2 to the 24th), above which a float can no longer hold every integer.
  for (float f : {0.1f, 1.0f / 3.0f, -1e-7f, 3.4e38f, 16777216.0f}) {
    Sample s;
    s.Speed = f;
    std::string text = WriteJson(s);
    Sample back;
    ASSERT_TRUE(ReadJson(text, back).Ok()) << text;
    EXPECT_EQ(back.Speed, f) << text;
  }
  Sample s;
  s.Speed = 0.1f;
  // The comma in the search text matters: 0.1f widened to a double would print as
  // 0.10000000149011612, which also begins with 0.1.
  EXPECT_NE(WriteJson(s).find(R"("Speed":0.1,)"), std::string::npos) << WriteJson(s);
}

TEST(JsonFieldsTest, RoundTripKeepsEveryField) {
  Sample s;
  s.Count = 42;
  s.Flag = true;
  // Mixes characters that JSON must escape (quote, backslash, newline, a control character) with a
  // slash and a non-ASCII letter.
  s.Label = "quote\" backslash\\ slash/ nl\n ctrl\x01 é";
  s.Size = {-4, 8.5f};
  s.Pos = {3, 4, 5};
  s.Turn = Quat::Euler(0, 90, 0);
  s.Child.Count = 9;
  s.Numbers = {5, -6, 7};
  s.Values.resize(2);
  s.Values[1].Name = "second";
  s.Shared = {std::make_shared<Inner>(), std::make_shared<Inner>()};
  s.Shared[0]->Count = 1;
  s.Shared[1]->Count = 2;

  Sample back;
  ASSERT_TRUE(ReadJson(WriteJson(s), back).Ok());
  EXPECT_EQ(back.Count, 42);
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Label, s.Label);
  EXPECT_EQ(back.Size, s.Size);
  EXPECT_EQ(back.Pos, s.Pos);
  // The rotation passes through its three-number form, so it is compared by angle with a small
  // tolerance instead of exactly.
  EXPECT_LT(Quat::Angle(back.Turn, s.Turn), 0.1f);  // degrees
  EXPECT_EQ(back.Child.Count, 9);
  EXPECT_EQ(back.Numbers, s.Numbers);
  ASSERT_EQ(back.Values.size(), 2u);
  EXPECT_EQ(back.Values[1].Name, "second");
  ASSERT_EQ(back.Shared.size(), 2u);
  EXPECT_EQ(back.Shared[0]->Count, 1);
  EXPECT_EQ(back.Shared[1]->Count, 2);
}

TEST(JsonFieldsTest, PresentArrayReplacesListWithFreshElements) {
  Sample s;
  auto old = std::make_shared<Inner>();
  old->Name = "old";
  old->Count = 100;
  // All three entries share one object, so reading into an existing element would also change it
  // for its other holders.
  s.Shared = {old, old, old};
  s.Numbers = {9, 9};
  ASSERT_TRUE(ReadJson(R"({"Shared":[{"Count":1}],"Numbers":[]})", s).Ok());
  ASSERT_EQ(s.Shared.size(), 1u);
  EXPECT_NE(s.Shared[0], old);
  EXPECT_EQ(s.Shared[0]->Name, "inner");  // a new element's default, not the old value
  EXPECT_EQ(s.Shared[0]->Count, 1);
  EXPECT_TRUE(s.Numbers.empty());
  EXPECT_EQ(old->Count, 100);  // entries held elsewhere are not touched
}

TEST(JsonFieldsTest, MissingMembersKeepValuesAndUnknownOnesAreSkipped) {
  Sample s;
  s.Count = 5;
  s.Label = "kept";
  // Strict mode is off unless asked for, so Extra is skipped along with its contents. Child is
  // given only in part, and its Name keeps the value it had.
  ASSERT_TRUE(ReadJson(R"({"Flag":true,"Extra":{"deep":[1,2]},"Child":{"Count":3,"Other":1}})", s).Ok());
  EXPECT_EQ(s.Count, 5);
  EXPECT_EQ(s.Label, "kept");
  EXPECT_TRUE(s.Flag);
  EXPECT_EQ(s.Child.Count, 3);
  EXPECT_EQ(s.Child.Name, "inner");
}

struct ErrorCase {
  const char* name;
  const char* text;
  // When true, members that no field claims are reported as problems; when false, they are
  // skipped.
  bool strict;
  // The whole message; several problems are joined with "; " in one line.
  const char* error;
};

class JsonReadErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReadErrorTest, NamesPathAndProblem) {
  Sample s;
  auto r = ReadJson(GetParam().text, s, GetParam().strict);
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.Error(), GetParam().error);
}

// The integer limits are those of a 32-bit int: -2147483649 is one below the smallest value. 1e300
// is a valid double but too large for a float. In StrictUnknown the member a/b~c appears as
// a~1b~0c, because a JSON path escapes ~ as ~0 and / as ~1, and the nested unknown member is
// listed before the outer one.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadErrorTest,
    ::testing::Values(
        ErrorCase{"IntFromString", R"({"Count":"3"})", false, "/Count: expected an integer, got string"},
        ErrorCase{"IntFromFraction", R"({"Count":2.5})", false, "/Count: expected an integer, got number 2.5"},
        ErrorCase{"IntTooLarge", R"({"Count":5000000000})", false, "/Count: integer 5000000000 is out of range"},
        ErrorCase{"IntTooSmall", R"({"Count":-2147483649})", false, "/Count: integer -2147483649 is out of range"},
        ErrorCase{"FloatTooLarge", R"({"Speed":1e300})", false, "/Speed: number 1e+300 is out of range"},
        ErrorCase{"FloatFromNull", R"({"Speed":null})", false, "/Speed: expected a number, got null"},
        ErrorCase{"BoolFromNumber", R"({"Flag":1})", false, "/Flag: expected true or false, got number 1"},
        ErrorCase{"StringFromBool", R"({"Label":false})", false, "/Label: expected a string, got boolean"},
        ErrorCase{"VectorTooShort", R"({"Pos":[1,2]})", false, "/Pos: expected an array of 3 numbers, got an array of 2"},
        ErrorCase{"VectorEntry", R"({"Pos":[1,"a",3]})", false, "/Pos/1: expected a number, got string"},
        ErrorCase{"NestedNotObject", R"({"Child":[]})", false, "/Child: expected an object, got array"},
        ErrorCase{"ListNotArray", R"({"Shared":{}})", false, "/Shared: expected an array, got object"},
        ErrorCase{"ListElement", R"({"Shared":[{},{"Name":3}]})", false, "/Shared/1/Name: expected a string, got number 3"},
        ErrorCase{"IntListElement", R"({"Numbers":[1,true]})", false, "/Numbers/1: expected an integer, got boolean"},
        ErrorCase{"RootNotObject", R"([1])", false, "/: expected an object, got array"},
        ErrorCase{"Reference", R"({"Target":"Main Camera"})", false, "/Target: references are not supported in saved records"},
        ErrorCase{"Several", R"({"Count":"a","Flag":2})", false,
                  "/Count: expected an integer, got string; /Flag: expected true or false, got number 2"},
        ErrorCase{"StrictUnknown", R"({"Count":1,"a/b~c":1,"Child":{"Extra":0}})", true,
                  "/Child/Extra: unknown member; /a~1b~0c: unknown member"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonFieldsTest, ProblemFieldsKeepValuesWhileOthersAreRead) {
  Sample s;
  s.Count = 8;
  // A failed read is not rolled back: Count keeps its old 8, yet Label after it is still taken, so
  // a caller may hold a partly updated record after an error.
  auto r = ReadJson(R"({"Count":"bad","Label":"read"})", s);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(s.Count, 8);
  EXPECT_EQ(s.Label, "read");
}

TEST(JsonFieldsTest, InvalidJsonIsReportedWithItsPlace) {
  // Empty text, a cut-off object, a missing value, text after the end, a byte that is not UTF-8,
  // and single quotes.
  for (const char* text : {"", "{", R"({"Count":})", "{} trailing", "{\"Label\":\"\xff\"}", "{'Count':1}"}) {
    Sample s;
    auto r = ReadJson(text, s);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the column number open.
    ASSERT_FALSE(r.Ok()) << text;
    EXPECT_EQ(r.Error().rfind("invalid JSON: parse error at line 1, column ", 0), 0u) << r.Error();
  }
}

TEST(JsonFieldsTest, WritingNeverFailsOnOddValues) {
  Sample s;
  s.Label = "bad \xff byte";
  // Infinity has no JSON form and is written as null, which the reader refuses for a float field.
  s.Speed = 1.0f / 0.0f;
  std::string text = WriteJson(s);
  // The invalid byte is replaced by U+FFFD, whose UTF-8 bytes are EF BF BD. They stand in an
  // ordinary literal because a raw one would not interpret the escapes.
  EXPECT_NE(text.find(R"("Label":"bad )" "\xEF\xBF\xBD" R"( byte")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Speed":null)"), std::string::npos) << text;
}

}  // namespace
}  // namespace hg
