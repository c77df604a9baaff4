/*
 * Compares the level checker's own field rules with the game's, on the same balls. A test places
 * real balls on a GameMap, takes a snapshot of them with Model(), and asks both sides the same
 * question: which balls join a combo, or which are cut off from the centre. The checker answers in
 * lattice slot numbers and the game in ball pointers, so both are turned into sets of ball ids
 * before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FieldFixture.h"
#include "FieldRules.h"
#include "game/flow/GS_Game.h"

namespace lctest {
namespace {

using game::EBallType;
using game::EColorType;
using levelcheck::FieldRules;

struct Placed {
    int layer, phase, index;
    EColorType color;
    EBallType type = EBallType::Color;
};

// The starting slot must also be listed among the balls, since both searches begin from a ball
// that is already on the field.
struct ComboCase {
    const char* name;
    std::vector<Placed> balls;
    Placed from;  // the slot the group is grown from
};

// The group and the ice the copy finds are those the play state finds on the real field.
class FieldRulesTest : public FieldTest {
protected:
    std::set<std::string> Ids(const std::vector<int>& slots) const {
        std::set<std::string> out;
        for (int s : slots) out.insert(lattice->IdOf(s));
        return out;
    }
    static std::set<std::string> Ids(const game::GS_Game::BallList& balls) {
        std::set<std::string> out;
        // Null entries are skipped here, though they still count in the list's size.
        for (const auto& b : balls)
            if (b) out.insert(game::GameMap::BallID(b->mLayer, b->mPhase, b->mIndex));
        return out;
    }
};

TEST_F(FieldRulesTest, ComboGroupMatchesThePlayState) {
    const ComboCase cases[] = {
        {"a pair and the new ball", {{0, 0, 0, EColorType::Red}, {0, 0, 1, EColorType::Red}, {1, 0, 1, EColorType::Red}},
         {1, 0, 1, EColorType::Red}},
        {"a single neighbour", {{0, 0, 0, EColorType::Red}, {1, 0, 1, EColorType::Red}, {0, 0, 1, EColorType::Blue}},
         {1, 0, 1, EColorType::Red}},
        {"stone, bomb and icy bomb of the colour are passed over",
         {{1, 0, 1, EColorType::Red},
          {0, 0, 0, EColorType::Red, EBallType::Stone},
          {0, 0, 1, EColorType::Red, EBallType::Bomb},
          {1, 0, 0, EColorType::Red, EBallType::IcyBomb},
          {1, 0, 2, EColorType::Red},
          {2, 0, 2, EColorType::Red}},
         {1, 0, 1, EColorType::Red}},
        {"ice of any colour is collected, not joined",
         {{1, 0, 1, EColorType::Red},
          {1, 0, 2, EColorType::Red},
          {0, 0, 1, EColorType::Red, EBallType::Ice},
          {0, 0, 0, EColorType::Blue, EBallType::Ice},
          {2, 0, 2, EColorType::Red}},
         {1, 0, 1, EColorType::Red}},
        {"splitting and changing balls join by colour",
         {{1, 0, 1, EColorType::Green},
          {1, 0, 2, EColorType::Green, EBallType::Spliting},
          {0, 0, 1, EColorType::Green, EBallType::Changing}},
         {1, 0, 1, EColorType::Green}},
    };
    auto* stateObj = engine::GameObject::Create("Game");
    auto* play = stateObj->AddComponent<game::GS_Game>();
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMap({0, 0.5f, 0});
        // One play state serves all the cases, so it has to be pointed at the new map each time.
        play->mMap = map;
        for (const Placed& b : c.balls) Put(b.layer, b.phase, b.index, b.color, b.type);
        // Taken only after the last Put: the model is a snapshot and would not see balls added
        // later.
        const levelcheck::FieldModel model = Model();

        const std::string from = game::GameMap::BallID(c.from.layer, c.from.phase, c.from.index);
        game::GS_Game::BallList realGroup, realIcy;
        play->CalculateComboBalls(from, realGroup, realIcy);
        std::vector<int> group, icy;
        FieldRules::ComboGroup(model.cells, *lattice, lattice->IndexOf(from), group, icy);
        EXPECT_EQ(Ids(group), Ids(realGroup));
        // The sets merge repeats, so only the raw sizes show a ball that was collected twice.
        EXPECT_EQ(group.size(), realGroup.size());
        EXPECT_EQ(Ids(icy), Ids(realIcy));
        engine::Object::Destroy(map->gameObject());
        engine::Engine::Step(kFrame);
    }
}

// After a burst the copy drops exactly the balls the field itself finds cut off from the centre.
TEST_F(FieldRulesTest, UnlinkedMatchesTheField) {
    MakeMap({0, 0.5f, 0});
    Fill(0, 1, EColorType::Blue);
    Put(2, 0, 0, EColorType::Green);  // hangs on (1, 0, 0)
    // Two layers away from the burst, it falls only because (2, 0, 0) does, so the search has to
    // follow whole chains and not just neighbours.
    Put(3, 0, 0, EColorType::Green);
    Put(2, 1, 2, EColorType::Green);  // hangs on (1, 1, 1) and (1, 1, 2)
    levelcheck::FieldModel model = Model();

    // The first three carry the green balls. Removing 0_1_0 from the innermost layer strands
    // nothing more, as the remaining blue balls still reach the centre.
    for (const char* id : {"1_0_0", "1_1_1", "1_1_2", "0_1_0"}) {
        map->DeleteBall(id);
        // DeleteBall changes only the real map, so the same removal is made by hand in the
        // snapshot.
        model.cells[static_cast<size_t>(lattice->IndexOf(id))].present = false;
    }
    std::set<std::string> real;
    for (game::Ball* b : map->GetUnlinkedBalls()) real.insert(game::GameMap::BallID(b->mLayer, b->mPhase, b->mIndex));
    const std::vector<int> unlinked = FieldRules::Unlinked(model.cells, *lattice, model.present);
    EXPECT_EQ(Ids(unlinked), real);
    // Pins the answer itself, so that two empty or equally mistaken results cannot pass as a
    // match.
    EXPECT_EQ(Ids(unlinked), (std::set<std::string>{"2_0_0", "3_0_0", "2_1_2"}));
}

}  // namespace
}  // namespace lctest
