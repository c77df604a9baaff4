// How far an impact turns the cluster: glancing and head-on hits, thinned clusters, the level's push
// strength, and how the turn coasts to rest.
#include "PlayFixture.h"
#include "game/shooting/ShootingPhysics.h"

using namespace game;
using playtest::MapBall;
using playtest::PlayTest;

namespace {

constexpr EBallType C = EBallType::Color;
constexpr EColorType Y = EColorType::Yellow, O = EColorType::Orange, P = EColorType::Purple;

// The opening level's cluster: a full first ring and a short column hanging below it.
const std::vector<MapBall> kFirstLevelCluster = {
    {C, Y, 0, 0, 0}, {C, Y, 0, 0, 1}, {C, Y, 0, 1, 0}, {C, Y, 0, 1, 1}, {C, Y, 0, 2, 0}, {C, Y, 0, 2, 1},
    {C, O, 0, 3, 0}, {C, P, 0, 3, 1}, {C, P, 0, 4, 0}, {C, P, 0, 4, 1}, {C, P, 0, 5, 0}, {C, P, 0, 5, 1},
    {C, Y, 1, 2, 2}, {C, O, 1, 3, 0}, {C, P, 1, 3, 1}, {C, Y, 2, 2, 3}, {C, P, 2, 3, 1},
};

struct Turn {
    float degrees = 0;        // turned 3 s after the hit
    float earlyDegrees = 0;   // turned 0.25 s after the hit
    float speedAfter = 0;     // degrees per second 3 s after the hit
};

class TurningTest : public PlayTest {
protected:
    // A cluster at rest takes one hit from below (a ball of a colour it does not hold, so nothing
    // bursts); `keep`, when given, thins the cluster to those balls first.
    Turn HitAndWatch(const std::string& slot, const std::string& hit, float ratio,
                     const std::vector<std::string>& keep = {}, bool headOn = false) {
        AddLevel({0.8f, 0.5f, 0.2f}, 0, 3, ratio);
        WriteMap(kFirstLevelCluster);
        EnterPlay(false, /*freeze=*/false);
        if (!keep.empty()) {
            std::vector<std::string> ids;
            for (const auto& [id, ball] : Map()->mBallDic) ids.push_back(id);
            for (const std::string& id : ids)
                if (std::find(keep.begin(), keep.end(), id) == keep.end()) Map()->DeleteBall(id);
            Frames(1);
        }
        // The opening push has died away.
        Seconds(4.0f);
        EXPECT_LT(std::fabs(Body()->angularVelocityDegrees()), 1.0f);
        const float start = Body()->rotationDegrees();
        // As after the first shot of a level: flying balls touch nothing physically.
        ShootingPhysics::KeepFlyBallsOutOfContacts();
        Ball* target = At(hit);
        if (!target) {
            ADD_FAILURE() << "no ball at " << hit;
            return {};
        }
        // Straight up, or straight at the centre however the cluster stands now.
        const engine::Vec3 dir = headOn ? Map()->GetCenter()->transform()->position() - target->transform()->position()
                                        : engine::Vec3{0, 1, 0};
        MakeFlyBall(EColorType::White, SlotWorld(slot));
        play->OnFlyBallHitBall(target->gameObject(), dir.Normalized());

        Turn t;
        float last = start, total = 0;
        for (int f = 1; f <= 180; ++f) {
            Frames(1);
            float now = Body()->rotationDegrees();
            float d = std::fmod(now - last + 540.0f, 360.0f) - 180.0f;
            total += d;
            last = now;
            if (f == 15) t.earlyDegrees = std::fabs(total);

        }
        t.degrees = std::fabs(total);
        t.speedAfter = std::fabs(Body()->angularVelocityDegrees());
        return t;
    }
};

}  // namespace

TEST_F(TurningTest, AGlancingHitOnTheEdgeTurnsTheClusterVisiblyAndItCoastsToRest) {
    // From below against the right side of the ring: the push acts 0.7 units off the pin.
    Turn t = HitAndWatch("1_1_2", "0_1_1", 1.0f);
    EXPECT_GE(t.degrees, 20.0f);
    EXPECT_LE(t.degrees, 90.0f);
    EXPECT_LT(t.earlyDegrees, t.degrees * 0.6f) << "it coasts rather than jumps";
    EXPECT_LT(t.speedAfter, 3.0f) << "at rest within three seconds";
}

TEST_F(TurningTest, AHeadOnHitThroughTheCentreHardlyTurnsIt) {
    Turn t = HitAndWatch("2_3_0", "1_3_0", 1.0f, {}, /*headOn=*/true);
    EXPECT_LT(t.degrees, 3.0f);
}

TEST_F(TurningTest, AThinnedClusterTurnsFurtherForTheSameHit) {
    const float full = HitAndWatch("1_1_2", "0_1_1", 1.0f).degrees;
    TearDown();
    SetUp();
    // Four balls of seventeen left: the push doubles and the body is lighter.
    const float thinned = HitAndWatch("1_1_2", "0_1_1", 1.0f, {"0_1_0", "0_1_1", "0_2_0", "0_0_0"}).degrees;
    EXPECT_GT(thinned, full * 1.5f) << "full " << full << "°, thinned " << thinned << "°";
}

TEST_F(TurningTest, TheLevelsPushStrengthSetsTheFeel) {
    const float calm = HitAndWatch("1_1_2", "0_1_1", 0.5f).degrees;
    TearDown();
    SetUp();
    const float lively = HitAndWatch("1_1_2", "0_1_1", 2.0f).degrees;
    EXPECT_GE(calm, 8.0f) << "even a calm level turns visibly";
    EXPECT_GT(lively, calm * 3.0f) << "calm " << calm << "°, lively " << lively << "°";
}
