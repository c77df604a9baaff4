/*
 * Runs particle systems frame by frame and checks how many particles live, where they are and
 * which state the system reports. Each test describes its system in a setup lambda, lets a chosen
 * number of frames pass at 60 per second, and then reads the particles or the play state. Because
 * time advances only through Frames, the expected numbers can be worked out from rates, delays and
 * lifetimes. Play, stop, pause and hiding are tested between runs of frames, since some effects
 * must show at once and others only after time has passed. One test changes the global time scale
 * and has to restore it.
 */
#include <cmath>

#include "ParticleFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Fills a burst in one expression so that setups can list several. A plain number works as the
// count because it converts to a constant MinMaxCurve. With more than one cycle the burst repeats
// at the given interval: time 0.1, 3 cycles and interval 0.2 fire at 0.1, 0.3 and 0.5 s.
ParticleBurst Burst(float time, MinMaxCurve count, int cycles = 1, float interval = 0.01f) {
    ParticleBurst b;
    b.time = time;
    b.count = count;
    b.cycles = cycles;
    b.repeatInterval = interval;
    return b;
}

}  // namespace

// Counts are read away from the moments a particle is due, so that they do not hang on rounding.
TEST_F(ParticleTest, EmissionCountsFollowRateAndBursts) {
    // The frame counts stop between two due moments. At 10 per second, 33 frames are 0.55 s, which
    // is 5.5 particles' worth, so 5 exist whichever way the fifth is rounded. None may die during
    // a run, or the live count would no longer equal the number emitted.
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> setup;
        int frames;
        int expected;
    } cases[] = {
        {"10 per second for 0.55 s", [](ParticleSystem& p) { p.emission.rateOverTime = 10.0f; }, 33, 5},
        {"30 per second for 1.5 s over a looping 1 s cycle",
         [](ParticleSystem& p) {
             // 91 frames are about 1.52 s, and 30 per second gives 45.5, so 45. A system that lost
             // its leftover fraction when the cycle wraps at 1 s could come out lower.
             p.main.looping = true;
             p.emission.rateOverTime = 30.0f;
         },
         91, 45},
        {"rate stops with a one-shot cycle", [](ParticleSystem& p) { p.emission.rateOverTime = 20.0f; }, 120, 20},
        {"two bursts", [](ParticleSystem& p) { p.emission.bursts = {Burst(0, 5.0f), Burst(0.5f, 3.0f)}; }, 40, 8},
        {"before the second burst", [](ParticleSystem& p) { p.emission.bursts = {Burst(0, 5.0f), Burst(0.5f, 3.0f)}; },
         20, 5},
        {"a burst repeated three times", [](ParticleSystem& p) { p.emission.bursts = {Burst(0.1f, 2.0f, 3, 0.2f)}; }, 60,
         6},
        {"a burst each cycle of a looping system",
         [](ParticleSystem& p) {
             p.main.looping = true;
             // 70 frames are about 1.17 s, so cycles begin at 0, 0.5 and 1 s, and three bursts of
             // 4 make 12.
             p.main.duration = 0.5f;
             p.emission.bursts = {Burst(0, 4.0f)};
         },
         70, 12},
        {"rate and burst together",
         [](ParticleSystem& p) {
             p.emission.rateOverTime = 10.0f;
             // The rate contributes 5 in 0.55 s and the burst adds its 7, which shows that neither
             // replaces the other.
             p.emission.bursts = {Burst(0.2f, 7.0f)};
         },
         33, 12},
        {"start delay holds emission back",
         [](ParticleSystem& p) {
             // 63 frames are 1.05 s; after the delay 0.55 s remain, which is worth 5 particles at
             // 10 per second.
             p.main.startDelay = 0.5f;
             p.emission.rateOverTime = 10.0f;
         },
         63, 5},
        {"max particles caps the count",
         [](ParticleSystem& p) {
             // The rate alone would make about 50 in half a second, so the limit is what holds the
             // count at 7.
             p.main.maxParticles = 7;
             p.emission.rateOverTime = 100.0f;
         },
         30, 7},
        {"emission switched off", [](ParticleSystem& p) {
             p.emission.enabled = false;
             p.emission.rateOverTime = 50.0f;
             p.emission.bursts = {Burst(0, 9.0f)};
         },
         30, 0},
    };
    for (auto& c : cases) {
        ParticleSystem* ps = MakeSystem(c.setup, c.what);
        Frames(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
        // Every case gets a system of its own and removes it again, so earlier cases do not keep
        // simulating alongside later ones.
        Object::Destroy(ps->gameObject());
        Frames(1);
    }
}

TEST_F(ParticleTest, BurstOfTwoConstantsStaysInItsRange) {
    // The burst size is drawn at random, so a single try could pass by luck; twenty separate
    // systems make a value outside 2 to 4 more likely to show.
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* ps = MakeSystem([](ParticleSystem& p) { p.emission.bursts = {Burst(0, MinMaxCurve::TwoConstants(2, 4))}; });
        Frames(2);
        EXPECT_GE(ps->particleCount(), 2);
        EXPECT_LE(ps->particleCount(), 4);
        Object::Destroy(ps->gameObject());
    }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetimeAndTheSystemStops) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.duration = 0.3f;
        p.main.startLifetime = 0.5f;
        p.emission.bursts = {Burst(0, 10.0f)};
    });
    Frames(27);  // 0.45 s
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    // Two separate states: emission ends with the 0.3 s cycle, but the system counts as playing
    // until its last particle dies at 0.5 s.
    EXPECT_FALSE(ps->isEmitting());  // the cycle is over, the particles are not
    EXPECT_TRUE(ps->IsAlive(true));
    Frames(6);  // 0.55 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive(true));
}

TEST_F(ParticleTest, LifetimeCurveOverTheCyclePicksEachParticlesLife) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.startLifetime = MinMaxCurve::TwoConstants(0.2f, 0.4f);
        p.emission.bursts = {Burst(0, 50.0f)};
    });
    Frames(1);
    // The loop runs after one frame, before any particle can reach the shortest lifetime of 0.2 s,
    // so all fifty are still there to be inspected.
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.startLifetime, 0.2f);
        EXPECT_LE(p.startLifetime, 0.4f);
    }
    Frames(13);  // 0.23 s: some gone, some left
    // At about 0.23 s only lifetimes drawn near the low end have run out. Both checks together
    // would fail if every particle shared one lifetime.
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 50);
    Frames(12);  // 0.43 s
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StopLetsLiveParticlesFinish) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.looping = true;
        p.main.startLifetime = 1.0f;
        p.emission.rateOverTime = 20.0f;
    });
    Frames(30);
    int before = ps->particleCount();
    ASSERT_GT(before, 5);
    // A plain Stop ends emission but leaves live particles to age. The system no longer counts as
    // playing at once, yet it stays alive until they are gone, so a caller waiting for the effect
    // to finish has to ask IsAlive.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive(true));
    Frames(36);  // 1.1 s in: no new particles, and the two oldest have run their second
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), before);
    // This brings the total to 111 frames, 1.85 s. The last particle was born by 0.5 s and lives
    // for 1 s, so nothing can be left.
    Frames(45);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive(true));

    // Played again, it starts a new cycle; stopped with clearing, it empties at once.
    ps->Play();
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive(true));
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.looping = true;
        p.main.startSpeed = 1.0f;
        p.emission.rateOverTime = 10.0f;
    });
    Frames(20);
    ps->Pause();
    std::vector<Particle> frozen;
    // Takes a copy, which later frames cannot alter, so it can be compared with the live particles
    // after the pause.
    ps->GetParticles(frozen);
    Frames(20);
    ASSERT_EQ(ps->particleCount(), static_cast<int>(frozen.size()));
    // An unchanged count would not prove a freeze, because particles could still drift; the start
    // speed of 1 makes any movement show in the position.
    EXPECT_EQ(ps->particles().front().position, frozen.front().position);
    ps->Play();
    Frames(20);
    EXPECT_GT(ps->particleCount(), static_cast<int>(frozen.size()));
}

TEST_F(ParticleTest, ChildSystemsPlayAndStopTogether) {
    ParticleSystem* parent = MakeSystem([](ParticleSystem& p) {
        // Both systems start off, so anything that plays later was started by the parent's call
        // and not by waking up.
        p.main.playOnAwake = false;
        p.main.looping = true;
        p.emission.rateOverTime = 10.0f;
    });
    ParticleSystem* child = MakeSystem(
        [](ParticleSystem& p) {
            p.main.playOnAwake = false;
            p.main.looping = true;
            p.emission.rateOverTime = 10.0f;
        },
        "child", parent->transform());
    Frames(10);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    Frames(20);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_GT(child->particleCount(), 0);
    // The first argument includes the children, and the second drops live particles immediately,
    // so no frame is needed before the child's count reads 0.
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);

    // Alive counts the children: only the child holds particles here.
    child->Emit(3);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    // Passing false restricts the call to the parent, and the child stays stopped even though it
    // still holds particles.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleTest, HidingClearsAndShowingPlaysAgain) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.looping = true;
        p.emission.rateOverTime = 30.0f;
    });
    Frames(20);
    ASSERT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    // Hiding empties the system within the call itself. The second check, after ten frames, shows
    // that nothing is emitted while the object is hidden.
    EXPECT_EQ(ps->particleCount(), 0);
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    Frames(10);
    // No Play call is made here: becoming active starts the system again.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StopRightAfterCreationKeepsItFromPlaying) {
    // What a delayed-start helper does when it wakes: stop now, play later.
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) { p.emission.rateOverTime = 30.0f; });
    // No frame has passed since creation, so Stop comes before the system has emitted anything,
    // and the later start on waking must not override it.
    ps->Stop();
    Frames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StopActionDestroysTheObjectWhenDone) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.duration = 0.1f;
        p.main.startLifetime = 0.2f;
        p.main.stopAction = ParticleStopAction::Destroy;
        p.emission.bursts = {Burst(0, 3.0f)};
    });
    // The handle is taken while the object lives, and it reads as empty once the stop action has
    // destroyed it. The system pointer must not be used after that point.
    Ptr<GameObject> go = ps->gameObject();
    // 10 frames are about 0.17 s: the cycle of 0.1 s is over but the particles last until 0.2 s,
    // so the object must remain. Another 10 frames reach 0.33 s and it must be gone.
    Frames(10);
    EXPECT_TRUE(go);
    Frames(10);
    EXPECT_FALSE(go);
}

TEST_F(ParticleTest, SimulationSpeedAndTimeScale) {
    ParticleSystem* fast = MakeSystem([](ParticleSystem& p) {
        p.main.simulationSpeed = 2.0f;
        p.emission.rateOverTime = 10.0f;
    });
    ParticleSystem* unscaled = MakeSystem([](ParticleSystem& p) {
        p.main.useUnscaledTime = true;
        p.emission.rateOverTime = 10.0f;
    });
    ParticleSystem* scaled = MakeSystem([](ParticleSystem& p) { p.emission.rateOverTime = 10.0f; });
    Time::SetTimeScale(0.5f);
    Frames(33);  // 0.55 s of real time
    // The time scale is global, so it goes back to 1 before the checks and cannot slow the tests
    // that follow.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(fast->particleCount(), 5);  // 0.275 s × 2
    EXPECT_EQ(unscaled->particleCount(), 5);
    // At half speed 0.55 s of real time is 0.275 s for this system, or 2.75 particles, of which 2
    // are complete.
    EXPECT_EQ(scaled->particleCount(), 2);
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheirObjectAndWorldParticlesStay) {
    // Returns a setup lambda for the given space. The space is captured by value because the setup
    // runs after the outer call has returned.
    auto burst = [](ParticleSimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.main.simulationSpace = space;
            p.emission.bursts = {Burst(0, 1.0f)};
        };
    };
    ParticleSystem* local = MakeSystem(burst(ParticleSimulationSpace::Local), "local");
    ParticleSystem* world = MakeSystem(burst(ParticleSimulationSpace::World), "world");
    // The particles are born at the origin before the objects move. A move made earlier would put
    // both particles at the new place and hide the difference between the two spaces.
    Frames(2);
    local->transform()->SetPosition({2, 1, 0});
    world->transform()->SetPosition({2, 1, 0});
    Frames(1);
    ASSERT_EQ(local->particleCount(), 1);
    ASSERT_EQ(world->particleCount(), 1);
    // Both positions are read through WorldPosition, so the local particle has to be carried along
    // to x = 2 while the world one stays at 0.
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 2.0f, 1e-5f);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0.0f, 1e-5f);
}

TEST_F(ParticleTest, TrailEmitsEvenlyAlongThePathTheEmitterTook) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.looping = true;
        p.main.simulationSpace = ParticleSimulationSpace::World;
        p.emission.rateOverDistance = 10.0f;
    });
    // The first frame only settles the starting point. Distance is measured from there, and an
    // emitter that has not moved makes nothing.
    Frames(1);
    ASSERT_EQ(ps->particleCount(), 0);
    // 0.25 units a frame, as a flying ball moves at 60 frames per second.
    for (int i = 1; i <= 8; ++i) {
        ps->transform()->SetPosition({0.25f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    // Eight steps of 0.25 cover 2 units, and at 10 per unit that makes 20 particles.
    ASSERT_EQ(ps->particleCount(), 20);
    const auto& parts = ps->particles();
    for (size_t i = 0; i < parts.size(); ++i) {
        // Particles sit 0.1 apart, although a frame covers 0.25. A step thus yields two or three
        // of them, and the unused distance must carry over to the next frame or the gaps would be
        // uneven.
        EXPECT_NEAR(parts[i].position.x, 0.1f * static_cast<float>(i + 1), 1e-4f) << i;
        EXPECT_NEAR(parts[i].position.y, 0.0f, 1e-6f);
    }
    // A jump across the world does not flood the system.
    ps->main.maxParticles = 100000;
    ps->transform()->SetPosition({1e9f, 0, 0});
    Frames(1);
    // The particle limit was raised first, so it cannot be what stops the flood. At 10 per unit
    // the jump would ask for about 1e10 particles, and a separate cap on one frame's emission
    // keeps the addition to at most 5001.
    EXPECT_LE(ps->particleCount(), 20 + 5001);
}

TEST_F(ParticleTest, MotionFollowsSpeedShapeAndGravity) {
    ParticleSystem* up = MakeSystem([](ParticleSystem& p) {
        p.main.startSpeed = 2.0f;
        p.emission.bursts = {Burst(0, 1.0f)};
    });
    ParticleSystem* falling = MakeSystem([](ParticleSystem& p) {
        p.main.gravityModifier = 1.0f;
        p.emission.bursts = {Burst(0, 1.0f)};
    });
    ParticleSystem* ring = MakeSystem([](ParticleSystem& p) {
        p.main.startSpeed = 1.0f;
        p.shape.type = ParticleShapeType::Circle;
        p.shape.radius = 0.5f;
        // A thickness of 0 starts each particle exactly on the rim, so its distance from the
        // centre has one expected value.
        p.shape.radiusThickness = 0.0f;
        p.emission.bursts = {Burst(0, 40.0f)};
    });
    Frames(30);
    ASSERT_EQ(up->particleCount(), 1);
    EXPECT_NEAR(up->particles()[0].position.y, 1.0f, 0.05f);  // 2 units/s for about 0.5 s
    EXPECT_NEAR(up->particles()[0].position.x, 0.0f, 1e-5f);
    ASSERT_EQ(falling->particleCount(), 1);
    // Falling from rest covers half of gravity times the time squared, and 0.5 s squared is 0.25.
    // The loose tolerance allows for stepping in whole frames.
    EXPECT_NEAR(falling->particles()[0].position.y, -0.5f * MainModule::kGravity * 0.25f, 0.1f);
    for (const Particle& p : ring->particles()) {
        EXPECT_NEAR(p.position.Length(), 1.0f, 0.05f);  // rim at 0.5 plus 0.5 s outwards
        // The dot product of two unit vectors is 1 only when they point the same way, so each
        // particle must fly straight out from the centre.
        EXPECT_NEAR(Vec3::Dot(p.position.Normalized(), p.velocity.Normalized()), 1.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto make = [&] {
        return MakeSystem([](ParticleSystem& p) {
            // With a fixed seed the random speed and starting place repeat exactly. The two
            // systems run side by side, so they must also not draw from one shared random
            // sequence.
            p.main.randomSeed = 1234;
            p.main.startSpeed = MinMaxCurve::TwoConstants(1, 3);
            p.shape.type = ParticleShapeType::Circle;
            p.emission.bursts = {Burst(0, 10.0f)};
        });
    };
    ParticleSystem* a = make();
    ParticleSystem* b = make();
    Frames(5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

TEST_F(ParticleTest, GetAndSetParticlesEditLiveParticles) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.maxParticles = 3;
        p.emission.bursts = {Burst(0, 2.0f)};
    });
    Frames(1);
    std::vector<Particle> parts;
    ASSERT_EQ(ps->GetParticles(parts), 2);
    parts[0].startSize = 5;
    parts[1].remainingLifetime = 0;  // dead ones are dropped
    Particle extra = parts[0];
    parts.push_back(extra);
    parts.push_back(extra);
    parts.push_back(extra);
    // The list is cut to the limit before dead entries are dropped. Of five entries the first
    // three are kept: the edited one, the dead one and one copy, which leaves 2. Dropping the dead
    // one first would leave 3.
    ps->SetParticles(parts);
    EXPECT_EQ(ps->particleCount(), 2);  // cut to three, one of them dead
    EXPECT_FLOAT_EQ(ps->particles()[0].startSize, 5);
    // The optional count takes only that many entries from the front of the list and replaces what
    // the system held.
    ps->SetParticles(parts, 1);
    EXPECT_EQ(ps->particleCount(), 1);
}
