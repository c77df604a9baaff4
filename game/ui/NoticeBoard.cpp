/*
 * Keeps the notices of the run in one list with a count of those already handed out: entries
 * before `shown` have been taken, the rest are waiting.
 */
#include "game/ui/NoticeBoard.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {
namespace {

struct Board {
    std::vector<std::string> notices;
    size_t shown = 0;
};

Board& TheBoard() {
    static Board board;
    return board;
}

}  // namespace

void NoticeBoard::Post(const std::string& text) {
    Board& board = TheBoard();
    // The search covers notices already shown too, so a repeated text does not come up again until
    // Clear.
    if (std::find(board.notices.begin(), board.notices.end(), text) != board.notices.end()) return;
    engine::Log::Warning("Notice: " + text);
    board.notices.push_back(text);
}

const std::vector<std::string>& NoticeBoard::All() { return TheBoard().notices; }

std::vector<std::string> NoticeBoard::TakeUnshown() {
    Board& board = TheBoard();
    // With five notices and `shown` at 3, this copies the last two and `shown` then moves to 5.
    std::vector<std::string> unshown(board.notices.begin() + static_cast<std::ptrdiff_t>(board.shown), board.notices.end());
    board.shown = board.notices.size();
    return unshown;
}

bool NoticeBoard::HasUnshown() { return TheBoard().shown < TheBoard().notices.size(); }

void NoticeBoard::Clear() { TheBoard() = {}; }

}  // namespace game
