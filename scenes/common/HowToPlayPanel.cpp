/*
 * Builds a hidden modal panel of bilingual text, then shows or hides it through handles that can
 * come back null. Build creates the dimmed root, the window with its header and close button, and
 * a clipped view whose content LayOut fills. LayOut measures each paragraph, and the total height
 * sets the scroll range. Show activates the root before resetting the scroller, while Hide only
 * deactivates it, so one built panel can be opened repeatedly.
 */
#include "scenes/common/HowToPlayPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationCancel.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/levelmap/ScrollControl.h"
#include "game/ui/ScreenLabel.h"

using namespace engine;

namespace scenes {

namespace {

// One block of text in both languages; heading selects the larger, centred style and the tighter
// gap below.
struct Paragraph {
    bool heading;
    const char* en;
    const char* cn;
};

// The table is built on the first call and shared by later panels. Its order is the order on
// screen, each heading directly before its text.
const std::vector<Paragraph>& Rules() {
    static const std::vector<Paragraph> rules = {
        {true, "Aim and shoot", "瞄准与发射"},
        {false, "Press and drag to aim along the dotted line, then let go to shoot. Balls rebound off the walls.",
         "按住并拖动,沿虚线瞄准,松开即可发射。球碰到墙壁会反弹。"},
        {true, "Burst the colours", "消除同色球"},
        {false, "Three or more touching balls of one colour burst. Balls cut off from the centre fall away.",
         "三个或更多相连的同色球会消除,与中心断开的球会掉落。"},
        {true, "Free the fish", "救出小鱼"},
        {false, "Every burst raises your stars. With at least one star, reach the centre to free the fish and win.",
         "每次消除都会增加星星。至少获得一颗星后击中中心,即可救出小鱼,赢得关卡。"},
        {true, "Watch out", "小心"},
        {false, "Touching a bomb, or a cluster ball reaching a wall, loses the level.",
         "碰到炸弹或球团碰到墙壁,关卡就会失败。"},
        {true, "Special balls", "特殊球"},
        {false, "Ice needs a second hit, stone never bursts, and splitting and colour-changing balls act after every turn.",
         "冰球要击中两次,石球不会消除,分裂球和变色球每回合都会变化。"},
        {true, "Items", "道具"},
        {false, "The spin throws off the balls that could reach a wall. The laser shows where your shot will rebound.",
         "旋转道具会甩掉可能碰到墙壁的球。激光道具会显示发射后的反弹路线。"},
    };
    return rules;
}

const std::vector<Paragraph>& Credits() {
    static const std::vector<Paragraph> credits = {
        {true, "Credits", "制作人员"},
        {false, "Orb Vortex: game design, code, art and sound by the Orb Vortex team.",
         "Orb Vortex:游戏设计、程序、美术与音效均由 Orb Vortex 团队制作。"},
        {false, "Thank you for playing!", "感谢您的游玩!"},
    };
    return credits;
}

constexpr Color kHeading{1.0f, 0.86f, 0.42f, 1.0f};
constexpr Color kBody{0.92f, 0.97f, 1.0f, 1.0f};
constexpr float kViewWidth = 480;
constexpr float kViewHeight = 520;
// The scroller's range and speeds are in units of 100 canvas pixels, as for world content.
constexpr float kScrollUnit = 100;

RectTransform* Rect(GameObject* go) { return RectTransform::Of(go); }

// Lays the paragraphs out from the top of `content`; returns the height used.
float LayOut(Transform* content, const std::vector<Paragraph>& paragraphs, float y) {
    // y counts downward from the top of the content, so it is negated for the anchored position,
    // where up is positive. Returning it lets a second call continue below the first.
    for (const Paragraph& p : paragraphs) {
        Text* text = game::ScreenLabel(p.heading ? "Heading" : "Paragraph", content, p.en, p.cn, p.heading ? 30 : 24,
                                       p.heading ? kHeading : kBody, {0, 0}, {kViewWidth - 20, 40}, p.heading);
        text->SetAlignment(p.heading ? TextAnchor::MiddleCenter : TextAnchor::UpperLeft);
        RectTransform* r = Rect(text->gameObject());
        // Anchor and pivot both sit at top centre, so a taller paragraph grows downward and y is
        // its top edge.
        r->SetAnchors({0.5f, 1}, {0.5f, 1});
        r->SetPivot({0.5f, 1});
        // Measured only after the label has been given its text and width. A text measuring 30
        // gets the minimum of 40, one measuring 70 gets 76.
        float h = std::max(40.0f, text->preferredHeight() + 6);
        r->SetSizeDelta({kViewWidth - 20, h});
        r->SetAnchoredPosition({0, -y});
        // The small gap ties a heading to its own text, the large one separates sections: a
        // 40-pixel heading at y = 10 puts its text at 54.
        y += h + (p.heading ? 4 : 22);
    }
    return y;
}

}  // namespace

HowToPlayPanel HowToPlayPanel::Build(Transform* parent, bool withCredits) {
    HowToPlayPanel panel;
    // The dim layer catches every press, so nothing under the panel reacts while it is open.
    Image* dim = UI::CreateImage("HowToPlayPanel", parent, Resources::Load<Sprite>("UI/White"), {0, 0.02f, 0.08f, 0.7f});
    Rect(dim->gameObject())->Stretch();
    panel.root = dim->gameObject();
    Transform* rootT = dim->transform();

    Image* window = UI::CreateImage("Window", rootT, Resources::Load<Sprite>("UI/Panel_Large"));
    window->SetNativeSize();
    Transform* winT = window->transform();
    Image* header = UI::CreateImage("Header", winT, Resources::Load<Sprite>("UI/PanelHeader"));
    header->SetNativeSize();
    // Keeps the decorative header from taking presses.
    header->SetRaycastTarget(false);
    Rect(header->gameObject())->SetAnchoredPosition({0, 330});
    game::ScreenLabel("Title", header->transform(), "How to play", "玩法说明", 36, {1, 1, 1, 1}, {0, 4}, {400, 80}, true);

    Button* close = UI::CreateButton("CloseBtn", winT, "", Resources::Load<Sprite>("UI/Btn_Close"));
    // The close picture needs no caption, so the label child, if there is one, is hidden.
    if (Transform* label = close->transform()->Find("Text")) label->gameObject()->SetActive(false);
    Rect(close->gameObject())->SetSizeDelta({72, 72});
    Rect(close->gameObject())->SetAnchoredPosition({250, 340});
    GameObject* rootObj = dim->gameObject();  // the button dies with it
    close->onClick().AddListener(close, [rootObj] { rootObj->SetActive(false); });
    close->gameObject()->AddComponent<NavigationCancel>();

    // The view clips the text; the scroll space counts in scroller units, the content in pixels again.
    RectTransform* view = UI::CreateElement("View", winT);
    view->SetSizeDelta({kViewWidth, kViewHeight});
    view->SetAnchoredPosition({0, -30});
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* space = UI::CreateElement("ScrollSpace", view);
    space->SetAnchors({0.5f, 1}, {0.5f, 1});
    space->SetSizeDelta({0, 0});
    space->SetAnchoredPosition({0, 0});
    // A local move of 1 inside this space shifts the text by 100 pixels, while the inverse scale
    // on the content keeps its font sizes and widths unchanged.
    space->transform()->SetLocalScale({kScrollUnit, kScrollUnit, 1});
    RectTransform* start = UI::CreateElement("ContentStart", space);
    start->SetSizeDelta({0, 0});
    RectTransform* content = UI::CreateElement("Content", space);
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({kViewWidth, 0});
    content->transform()->SetLocalScale({1 / kScrollUnit, 1 / kScrollUnit, 1});

    float height = LayOut(content->transform(), Rules(), 10);
    if (withCredits) height = LayOut(content->transform(), Credits(), height + 30);
    content->SetSizeDelta({kViewWidth, height});

    auto* scroll = view->gameObject()->AddComponent<game::ScrollControl>();
    scroll->scrollObj = content->gameObject();
    scroll->initTransform = start->gameObject();
    // Only the overflow scrolls, plus 20 pixels of room at the end: a height of 900 gives (900 -
    // 520 + 20) / 100 = 4 units. A height of 400 would give a negative range, so it is held at 0.
    scroll->maxScrollDistance = std::max(0.0f, height - kViewHeight + 20) / kScrollUnit;
    scroll->scrollSpeedRadio = 0.012f;  // one pointer pixel moves the text about one pixel
    panel.scroll = scroll;

    dim->gameObject()->SetActive(false);
    return panel;
}

void HowToPlayPanel::Show() const {
    GameObject* go = root.get();
    if (!go) return;
    go->SetActive(true);
    // A position left from the last visit is discarded, and the touch area is refreshed only after
    // the panel is active.
    if (game::ScrollControl* s = scroll.get()) {
        s->ResetPos();
        s->UpdateTouchRect();
    }
}

void HowToPlayPanel::Hide() const {
    if (GameObject* go = root.get()) go->SetActive(false);
}

// A destroyed root counts as not shown.
bool HowToPlayPanel::IsShown() const {
    const GameObject* go = root.get();
    return go && go->activeSelf();
}

}  // namespace scenes
