/*
 * Checks how a person is put into a crowd slot at random and how it walks until it leaves the
 * street. The spawn tests set the enabled kinds and a seed, call SpawnPerson and compare the slot
 * with the Rules table, either draw by draw or over thousands of spawns. The walking test needs no
 * fixture: it steps a local slot with WalkPerson until the slot turns inactive.
 */
#include <gtest/gtest.h>

#include <set>

#include "pc/random.h"
#include "play/catalogue.h"
#include "play/crowd.h"
#include "play/missions.h"
#include "support/game_fixtures.h"

namespace {

// Speeds are in columns per step, both bounds inclusive, without the sign that gives the
// direction.
struct KindRule {
  uint8_t hitWidth;
  int minSpeed, maxSpeed;
};
// Indexed by kind. Each hit width is one less than the width of that kind's sprite.
const KindRule Rules[6] = {{36, 2, 4}, {35, 2, 4}, {38, 1, 3}, {37, 2, 3}, {36, 2, 3}, {37, 5, 6}};

class CrowdTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Recognisable records stand in for the catalogue's sprites.
    for (int k = 0; k < 6; ++k) KindSprites[k].Width = static_cast<uint16_t>(200 + k);
  }
  void Enable(const uint8_t (&kinds)[6]) {
    for (int k = 0; k < 6; ++k) EnabledKinds[k] = kinds[k];
  }
};

TEST_F(CrowdTest, SpawnDrawsKindSideOffsetAndSpeedInThatOrder) {
  for (int mission = 1; mission <= 6; ++mission) {
    Enable(MissionTable[mission].EnabledKinds);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      platform::SetRandSeed(seed * 7919u);
      SpawnPerson(3);
      const PersonSlot spawned = CrowdSlot[3];
      const uint32_t after = platform::RandSeed();

      // Going back to the same seed lets the test repeat the draws by hand. A draw added, dropped
      // or moved in SpawnPerson shows up as a different person or a different final seed.
      platform::SetRandSeed(seed * 7919u);
      int kind;
      // A kind that is not enabled is drawn again, and each rejected draw also advances the
      // generator. At least one kind must be enabled or this loop would not end.
      do kind = platform::Random(6);
      while (EnabledKinds[kind] != 1);
      const int side = platform::Random(2);
      const int offset = platform::Random(100);
      // The + 1 makes the top speed reachable: for kind 5, Random(6 - 5 + 1) gives 0 or 1, so the
      // speed is 5 or 6.
      const int extra = platform::Random(static_cast<uint16_t>(Rules[kind].maxSpeed - Rules[kind].minSpeed + 1));

      ASSERT_EQ(spawned.Kind, kind) << "mission " << mission << " seed " << seed;
      EXPECT_EQ(spawned.X, side == 0 ? -37 - offset : 320 + offset);
      EXPECT_EQ(spawned.Velocity, side == 0 ? Rules[kind].minSpeed + extra : -Rules[kind].minSpeed - extra);
      EXPECT_EQ(platform::RandSeed(), after) << "no further draws";
    }
  }
}

TEST_F(CrowdTest, SpawnedPeopleStartOffScreenWithTheirKindsWidthAndSpeed) {
  for (int mission = 1; mission <= 6; ++mission) {
    Enable(MissionTable[mission].EnabledKinds);
    platform::SetRandSeed(static_cast<uint32_t>(mission));
    std::set<int> kinds, xs;
    std::set<std::pair<int, int>> speeds;
    for (int i = 0; i < 3000; ++i) {
      SpawnPerson(1);
      const PersonSlot& p = CrowdSlot[1];
      ASSERT_EQ(p.Active, 1);
      ASSERT_EQ(EnabledKinds[p.Kind], 1) << "kind " << int{p.Kind} << " is not enabled in mission " << mission;
      EXPECT_EQ(p.HitWidth, Rules[p.Kind].hitWidth);
      EXPECT_EQ(p.Image.Width, 200 + p.Kind) << "the image is the kind's sprite";
      // The sign of the velocity tells the side: people walking right start at -37 - 99 = -136 at
      // the farthest, those walking left at 320 + 99 = 419.
      if (p.Velocity > 0) {
        ASSERT_GE(p.X, -136);
        ASSERT_LE(p.X, -37);
        ASSERT_GE(p.Velocity, Rules[p.Kind].minSpeed);
        ASSERT_LE(p.Velocity, Rules[p.Kind].maxSpeed);
      } else {
        ASSERT_GE(p.X, 320);
        ASSERT_LE(p.X, 419);
        ASSERT_LE(p.Velocity, -Rules[p.Kind].minSpeed);
        ASSERT_GE(p.Velocity, -Rules[p.Kind].maxSpeed);
      }
      kinds.insert(p.Kind);
      xs.insert(p.X);
      speeds.insert({p.Kind, p.Velocity});
    }
    int enabled = 0, allSpeeds = 0;
    for (int k = 0; k < 6; ++k)
      if (EnabledKinds[k]) {
        ++enabled;
        // Twice the number of speeds, for the two directions: kind 0 has 2, 3 and 4, so it adds 6.
        allSpeeds += 2 * (Rules[k].maxSpeed - Rules[k].minSpeed + 1);
      }
    EXPECT_EQ(static_cast<int>(kinds.size()), enabled) << "every enabled kind walks";
    EXPECT_EQ(xs.size(), 200u) << "both sides, every offset";
    EXPECT_EQ(static_cast<int>(speeds.size()), allSpeeds) << "every speed in both directions";
  }
}

TEST_F(CrowdTest, OnlyKindEnabledIsAlwaysDrawn) {
  const uint8_t onlyRaiders[6] = {0, 0, 0, 0, 0, 1};
  Enable(onlyRaiders);
  platform::SetRandSeed(99);
  for (int i = 0; i < 200; ++i) {
    SpawnPerson(15);
    ASSERT_EQ(CrowdSlot[15].Kind, Raider);
  }
}

// Steps until the person leaves, and where it stands then.
std::pair<int, int> WalkUntilGone(int16_t x, int16_t velocity) {
  PersonSlot p{};
  p.Active = 1;
  p.X = x;
  p.Velocity = velocity;
  int steps = 0;
  // The limit ends the loop if the person never leaves; the longest case below takes 457 steps.
  while (p.Active == 1 && steps < 1000) {
    WalkPerson(p);
    ++steps;
  }
  return {steps, p.X};
}

TEST(CrowdWalk, PeopleLeaveOnlyPastTheEdgeTheyWalkTowards) {
  struct Case {
    int16_t x, velocity;
    int steps, finalX;
  };
  // Someone walking right is gone once X is above 320, someone walking left once X is below -37.
  // From -37 at 4, step 89 reaches 319 and step 90 reaches 323, so 90 steps are counted.
  const Case cases[] = {
      {-37, 4, 90, 323},   // a child entering at the left edge
      {320, -2, 179, -38}, // and one entering at the right
      {318, 2, 2, 322},    // 320 is still on the street, 321 is gone
      {319, 2, 1, 321},
      {-35, -2, 2, -39},   // -37 is still on the street, -38 is gone
      {-36, -2, 1, -38},
      {-136, 6, 77, 326},  // spawned far beyond the left edge: walks in first
      {419, -1, 457, -38},
  };
  for (const Case& c : cases) {
    const auto [steps, finalX] = WalkUntilGone(c.x, c.velocity);
    EXPECT_EQ(steps, c.steps) << "from " << c.x << " at " << c.velocity;
    EXPECT_EQ(finalX, c.finalX) << "from " << c.x << " at " << c.velocity;
  }
}

}  // namespace
