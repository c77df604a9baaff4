#pragma once
#include <string>
#include <vector>

namespace game {

// What the player must be told although the game goes on: the progress that cannot be saved, a save
// file that was rebuilt. Any part of the game posts here; the banner shows them on the next screen and
// a run without a screen prints them.
class NoticeBoard {
public:
    // The same text posted twice is kept once.
    static void Post(const std::string& text);
    // Every notice of this run, in the order posted.
    static const std::vector<std::string>& All();
    // The notices no banner has shown yet; marks them shown.
    static std::vector<std::string> TakeUnshown();
    static bool HasUnshown();
    static void Clear();
};

}  // namespace game
