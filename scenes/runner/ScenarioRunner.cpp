#include "scenes/runner/ScenarioRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>


#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameLogic.h"
#include "game/shooting/Shooter.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/HouseAdCard.h"
#include "game/tasks/TipOf3Stars.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/PlayTally.h"
#include "scenes/runner/TapTarget.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Longest wait for the play state to take a shot before the run counts as stuck.
constexpr int64_t kMaxInputWaitFrames = 60 * 60;

bool InState(const char* name) {
    GameLogic* logic = GameLogic::mInstance;
    return logic && logic->CurState() && logic->CurState()->mStateName == name;
}

// Steps frames and keeps the tallies of one run.
class Session {
public:
    explicit Session(int64_t maxFrames) : mMaxFrames(maxFrames) {}

    bool Step() {
        if (mTally.frames() >= mMaxFrames) return false;
        Engine::Step(kFrame);
        mTally.Observe();
        return true;
    }
    bool StepFor(float seconds) {
        for (int64_t n = static_cast<int64_t>(seconds / kFrame + 0.5f); n > 0; --n)
            if (!Step()) return false;
        return true;
    }
    // Steps until `pred` holds; false when frames or patience ran out. A player closes the three-star tip
    // as soon as it takes the tap, and an advertisement as soon as it lets them, so play can go on.
    template <typename P>
    bool StepUntil(P pred, int64_t patience) {
        for (int64_t n = 0; !pred(); ++n) {
            if (n >= patience) return false;
            if (TipOf3Stars::mInstance && TipOf3Stars::mInstance->IsShown() && n % 30 == 29) {
                if (!Tap(0, 0)) return false;
                continue;
            }
            // Nor does an advertisement stay: it is closed once it can be.
            if (HouseAdCard* ad = HouseAdCard::Shown();
                ad && !ad->finished() && ad->kind() == HouseAdCard::Kind::Interstitial && ad->closeButtonShown())
                ad->OnCloseBtn();
            if (!Step()) return false;
        }
        return true;
    }
    bool Decided() const { return GameLogic::mInstance && GameLogic::mInstance->mGameResult != EGameResult::NotYet; }

    void PointerAt(ScenarioCommand::Kind kind, float x, float y) {
        Camera* cam = Camera::main();
        if (!cam) return;
        Vec3 s = cam->WorldToScreenPoint({x, y, 0});
        switch (kind) {
            case ScenarioCommand::Kind::Press: Input::InjectPointerDown(s.x, s.y); break;
            case ScenarioCommand::Kind::Move: Input::InjectPointerMove(s.x, s.y); break;
            default: Input::InjectPointerUp(s.x, s.y); break;
        }
    }

    bool Tap(float x, float y) { return Shoot(x, y); }
    // Press at a screen point, release there the next frame.
    bool TapScreen(Vec2 p) {
        Input::InjectPointerDown(p.x, p.y);
        if (!Step()) return false;
        Input::InjectPointerUp(p.x, p.y);
        return Step();
    }
    // Taps the named object, waiting a little for it to appear; false when frames ran out.
    bool TapNamed(const std::string& name) {
        constexpr int64_t kPatience = 60 * 5;
        if (!StepUntil([&] { return TapTarget::Find(name) != nullptr; }, kPatience)) {
            Log::Warning("scenario: no active object named " + name + " to tap");
            return mTally.frames() < mMaxFrames;
        }
        auto centre = TapTarget::ScreenCentre(TapTarget::Find(name));
        return centre ? TapScreen(*centre) : Step();
    }
    // Press at a world point, release there the next frame.
    bool Shoot(float x, float y) {
        PointerAt(ScenarioCommand::Kind::Press, x, y);
        if (!Step()) return false;
        PointerAt(ScenarioCommand::Kind::Release, x, y);
        return Step();
    }

    ScenarioReport Report() const { return mTally.Report(); }

private:
    int64_t mMaxFrames;
    PlayTally mTally;
};

}  // namespace

bool ScenarioRunner::AcceptsShot() {
    if (TipOf3Stars::mInstance && TipOf3Stars::mInstance->IsShown()) return false;
    // Play takes no press while a curtain passes or an advertisement covers the screen.
    if (ScreenSwitchBlackout::IsShowing()) return false;
    if (HouseAdCard* ad = HouseAdCard::Shown(); ad && !ad->finished()) return false;
    GS_Game* play = GS_Game::mInstance;
    if (!play || !InState("Game") || !play->mMap || play->mFlyBall || play->mAnimating) return false;
    if (GameLogic::mInstance->mGameResult != EGameResult::NotYet) return false;
    if (play->PunishBallsInFlight() > 0) return false;
    Shooter* shooter = Shooter::mInstance;
    return shooter && !shooter->mAnimating && Shooter::QueueCount() > 0;
}

std::optional<ScenarioReport> ScenarioRunner::Run(const ScenarioOptions& options, std::string& error) {
    const bool fromStart = options.level == 0;
    if (!fromStart && !StaticData::StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(options.level)) {
        error = "no level record for id " + std::to_string(options.level);
        return std::nullopt;
    }
    const std::string mapPath = "Map/" + std::to_string(options.level);
    if (!options.mapFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options.mapFile, ec)) {
            error = "the map file " + options.mapFile + " is a folder, not a map";
            return std::nullopt;
        }
        std::ifstream in(options.mapFile, std::ios::binary);
        if (!in) {
            error = "cannot read the map file " + options.mapFile;
            return std::nullopt;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        if (text.empty()) {
            error = "the map file " + options.mapFile + " is empty";
            return std::nullopt;
        }
        Resources::SetBytesOverride(mapPath, std::vector<uint8_t>(text.begin(), text.end()));
    } else if (!fromStart && !Resources::LoadText(mapPath)) {
        error = "level " + std::to_string(options.level) + " has no map";
        return std::nullopt;
    }

    // A run cut off between press and release must not hand this one a held pointer.
    if (Input::PointerHeld()) Input::InjectPointerUp(0, 0);
    Session session(options.maxFrames > 0 ? options.maxFrames : kDefaultMaxFrames);
    if (fromStart) {
        SceneRegistry::Start();
    } else {
        SceneRegistry::OpenLevel(options.level);
    }
    // The ready state shows the level for a second, then play builds the field.
    const bool playing =
        !fromStart && session.StepUntil([] { return GS_Game::mInstance && GS_Game::mInstance->mMap && InState("Game"); },
                                        60 * 10);
    if (playing) {
        GameMap* map = GS_Game::mInstance->mMap.get();
        if (map->GetBallCount() == 0)
            error = "the map of level " + std::to_string(options.level) + " holds no ball";
        else if (map->GetBallsColorList().empty())
            error = "the map of level " + std::to_string(options.level) + " holds no coloured ball";
    } else if (!fromStart) {
        error = "the level did not start";
    }
    if (!error.empty()) {
        Resources::ClearBytesOverrides();
        return std::nullopt;
    }

    const auto& commands = options.script.commands();
    size_t next = 0;
    auto finishDecided = [&] {
        // Let the result state take over, then a 'continue' may bring play back.
        session.StepUntil([] { return InState("Result"); }, 60 * 5);
        // Waits after the outcome let the result screen play out (for screenshots).
        while (next < commands.size() && commands[next].kind == ScenarioCommand::Kind::Wait)
            if (!session.StepFor(commands[next++].x)) return false;
        bool scripted = next < commands.size() && commands[next].kind == ScenarioCommand::Kind::Continue;
        bool byPolicy = next >= commands.size() && options.continueOnLoss;
        if ((scripted || byPolicy) && GameLogic::mInstance->mGameResult == EGameResult::Lose) {
            if (scripted) ++next;
            // The loss screen offers the spin only to a player who owns one.
            auto* result = dynamic_cast<GS_Result*>(GameLogic::mInstance->GetState("Result"));
            auto offered = [result] {
                return result && result->m_Lose_UseSpinItemUI && result->m_Lose_UseSpinItemUI->activeInHierarchy();
            };
            if (!session.StepUntil(offered, 60 * 5)) return false;
            result->OnUseSpinItemToContinue();
            session.StepUntil([] { return InState("Game") && !GS_Game::mInstance->mAnimating &&
                                          GameLogic::mInstance->mGameResult == EGameResult::NotYet; },
                              60 * 20);
            return true;
        }
        return false;
    };

    // A run from "Start" goes on with its script after an outcome (to the map, the next level...);
    // this is the play whose outcome has been dealt with.
    uint64_t settledPlay = 0;
    auto playId = [] { return GameLogic::mInstance ? GameLogic::mInstance->GetInstanceID() : 0; };
    bool running = true;
    while (running) {
        if (session.Decided() && !(fromStart && playId() == settledPlay)) {
            const bool continued = finishDecided();
            if (fromStart && !continued) settledPlay = playId();
            if (!fromStart && !continued) break;
            continue;
        }
        if (next >= commands.size() && fromStart && (!GameLogic::mInstance || session.Decided())) break;
        if (next >= commands.size()) {
            // Let the last shot settle; then the policy, if any, picks the next one.
            session.StepUntil([&] { return session.Decided() || AcceptsShot(); }, kMaxInputWaitFrames);
            if (session.Decided()) continue;
            if (!options.shotPolicy || !AcceptsShot()) break;
            auto aim = options.shotPolicy();
            if (!aim) break;
            running = session.Shoot(aim->x, aim->y);
            continue;
        }
        const ScenarioCommand& cmd = commands[next++];
        switch (cmd.kind) {
            case ScenarioCommand::Kind::Shoot:
                running = session.StepUntil([&] { return session.Decided() || AcceptsShot(); }, kMaxInputWaitFrames);
                if (!running || session.Decided()) break;
                running = session.Shoot(cmd.x, cmd.y);
                break;
            case ScenarioCommand::Kind::Press:
            case ScenarioCommand::Kind::Move:
            case ScenarioCommand::Kind::Release:
                session.PointerAt(cmd.kind, cmd.x, cmd.y);
                running = session.Step();
                break;
            case ScenarioCommand::Kind::Wait: running = session.StepFor(cmd.x); break;
            case ScenarioCommand::Kind::Continue: break;  // only meaningful after a loss
            case ScenarioCommand::Kind::TapName: running = session.TapNamed(cmd.name); break;
            case ScenarioCommand::Kind::TapPoint:
                running = session.TapScreen({cmd.x * static_cast<float>(Screen::width()) / Screen::kReferenceWidth,
                                             cmd.y * static_cast<float>(Screen::height()) / Screen::kReferenceHeight});
                break;
            case ScenarioCommand::Kind::Key:
                Input::InjectKey(cmd.key, true);
                running = session.Step();
                Input::InjectKey(cmd.key, false);
                running = running && session.Step();
                break;
            case ScenarioCommand::Kind::Hold:
                Input::InjectKey(cmd.key, true);
                running = session.StepFor(cmd.x);
                Input::InjectKey(cmd.key, false);
                running = running && session.Step();
                break;
            case ScenarioCommand::Kind::Stick:
                Input::InjectGamepadAxis(cmd.axis, cmd.x);
                running = session.Step();
                break;
        }
    }
    ScenarioReport report = session.Report();
    Resources::ClearBytesOverrides();
    return report;
}
