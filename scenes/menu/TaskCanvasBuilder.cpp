/*
 * Builds the task and reward UI in code: a task button with its scrolling list, a daily reward
 * page, a reward dialog and the sound wheel. Small helpers make the labels, pictures and buttons;
 * each builder then adds a game component, fills its fields with the widgets and routes clicks to
 * its methods. BuildIntoMenu puts the pieces together and gives both menu states the same wheel
 * and task canvas. Sibling order decides what covers what, and several objects are kept inactive
 * until they are wired or needed, so the order of steps matters.
 */
#include "scenes/menu/TaskCanvasBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NavigationCancel.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/Canvas.h"
#include "game/data/StringMgr.h"
#include "game/flow/Menu_Start.h"
#include "game/levelmap/Menu_Level.h"
#include "game/levelmap/ScrollControl.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/AwardMgr.h"
#include "game/tasks/SoundGame.h"
#include "game/tasks/TaskAnimation.h"
#include "game/tasks/TaskAwardPanel.h"
#include "game/tasks/TaskButtonGroup.h"
#include "game/tasks/TaskInfoAwardCount.h"
#include "game/tasks/TaskInfoPanel.h"
#include "game/tasks/TaskInfoSubPage.h"
#include "game/tasks/TaskInputInviteCode.h"

namespace scenes {

using engine::Color;
using engine::RectTransform;
using engine::Resources;
using engine::Sprite;
using engine::Transform;
using engine::UI;
using engine::Vec2;

namespace {

// The smaller the distance, the nearer the camera. The shop's canvas uses 1, so it stays in front
// of this one.
constexpr float kTaskCanvasPlaneDistance = 3.0f;
constexpr float kListUnit = 100.0f;
const Color kInk = Color::FromBytes(28, 46, 86);
const Color kLight = Color::FromBytes(240, 248, 255);
const Color kGold = Color::FromBytes(255, 214, 92);

RectTransform* RectOf(engine::Component* c) { return RectTransform::Of(c->gameObject()); }

// Returns a string of its own, so a caller can append to it, as the invite-code line does.
std::string Str(const char* refName) { return StaticData::StringMgr::Get(std::string_view(refName)); }

engine::Text* Label(const char* name, Transform* parent, std::string text, int size, Color color, Vec2 pos,
                    Vec2 rectSize) {
    engine::Text* t = UI::CreateText(name, parent, std::move(text), size, color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Captions lie over buttons, so they must let touches through to what is below them.
    t->SetRaycastTarget(false);
    RectOf(t)->SetSizeDelta(rectSize);
    RectOf(t)->SetAnchoredPosition(pos);
    return t;
}

// For decoration: it ignores touches and keeps the sprite's proportions, so `size` is a box to fit
// into, not the exact drawn size. Callers that need a stretched plate or a window that takes
// touches switch these settings back afterwards.
engine::Image* Picture(const char* name, Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size) {
    engine::Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    RectOf(image)->SetSizeDelta(size);
    RectOf(image)->SetAnchoredPosition(pos);
    return image;
}

engine::Button* SpriteButton(const char* name, Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size,
                             std::string caption = {}, int captionSize = 28, bool hasPressedSprite = true) {
    engine::Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    auto* b = image->gameObject()->AddComponent<engine::Button>();
    b->SetTargetGraphic(image);
    engine::SpriteState states;
    // The pressed picture is found by name: "UI/Button_Green" looks for "UI/Button_Green_Pressed".
    // If none loads, the button keeps its default transition; passing false skips the lookup
    // altogether.
    if (hasPressedSprite) states.pressedSprite = Resources::Load<Sprite>(sprite + "_Pressed");
    if (states.pressedSprite) {
        b->SetTransition(engine::Selectable::Transition::SpriteSwap);
        b->SetSpriteState(states);
    }
    RectOf(b)->SetSizeDelta(size);
    RectOf(b)->SetAnchoredPosition(pos);
    // An empty caption creates no "Text" child at all, so icon buttons have no label to look for.
    if (!caption.empty()) Label("Text", image->transform(), std::move(caption), captionSize, kLight, {0, 4}, size)->SetBold(true);
    return b;
}

// A full-screen dimmer that catches every touch behind a window.
engine::Image* Dimmer(const char* name, Transform* parent, float alpha) {
    engine::Image* dim = UI::CreateImage(name, parent, nullptr, {0.0f, 0.03f, 0.1f, alpha});
    RectOf(dim)->Stretch();
    return dim;
}

// The spin and laser amounts side by side ("X3").
void ItemAmounts(Transform* parent, float y, float iconSize, int fontSize, engine::Ptr<engine::Text>& spin,
                 engine::Ptr<engine::Text>& laser) {
    Picture("SpinIcon", parent, "Items/Spin_Small", {-110, y}, {iconSize, iconSize});
    // The count is centred 40 past the icon's right edge, so it moves with the icon size: an icon
    // of 56 puts it at x -42, one of 84 at x -28. The text object is stored straight into the
    // owner's field through the reference.
    spin = Label("SpinCount", parent, "X0", fontSize, kGold, {-110 + iconSize * 0.5f + 40, y}, {90, 50});
    spin->SetBold(true);
    Picture("LaserIcon", parent, "Items/Laser_Small", {60, y}, {iconSize, iconSize});
    laser = Label("LaserCount", parent, "X0", fontSize, kGold, {60 + iconSize * 0.5f + 40, y}, {90, 50});
    laser->SetBold(true);
}

}  // namespace

// Runs once for each entry of the task list, as the group's template. The card holds every page
// and button an entry can need, and its TaskInfoPanel gets a pointer to each, so one layout serves
// all kinds of task.
engine::GameObject* TaskCanvasBuilder::BuildTaskEntry(Transform* holder) {
    engine::Image* card = UI::CreateImage("TaskEntry", holder, Resources::Load<Sprite>("Task/EntryCard"));
    RectTransform* rect = RectOf(card);
    // Anchored to the middle of the holder's top edge, so an entry's position is measured down
    // from the top of the list however tall the holder becomes.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetSizeDelta({520, 280});
    Transform* c = card->transform();
    auto* panel = card->gameObject()->AddComponent<game::TaskInfoPanel>();

    // Pages: plain text, and the invite-code page with its input.
    auto textPage = [&](const char* name) {
        engine::RectTransform* page = UI::CreateElement(name, c);
        page->Stretch();
        auto* sub = page->gameObject()->AddComponent<game::TaskInfoSubPage>();
        engine::Text* text = Label("Text", page->transform(), "", 26, kLight, {0, 40}, {440, 130});
        text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
        sub->m_TaskText = text;
        // Each page is registered with the panel under its name; the same name is used for the
        // object itself.
        panel->m_SubInfoPanels.push_back({name, page->gameObject()});
        return page;
    };
    textPage("TextPage");
    engine::RectTransform* invite = textPage("InviteCodePage");
    // The invite page starts as a plain text page. Its text moves from y 40 up to 100 to make room
    // for the input field at 36, the player's own code at -6 and the error tip at -34.
    RectOf(invite->gameObject()->GetComponent<game::TaskInfoSubPage>()->m_TaskText.get())->SetAnchoredPosition({0, 100});
    engine::InputField* field = UI::CreateInputField("CodeInput", invite->transform(), "000000");
    if (auto* bg = field->gameObject()->GetComponent<engine::Image>()) bg->SetSprite(Resources::Load<Sprite>("UI/InputField"));
    RectOf(field)->SetSizeDelta({300, 56});
    RectOf(field)->SetAnchoredPosition({0, 36});
    Label("MyCode", invite->transform(), Str("任务界面-我的邀请码") + ": " + game::GlobalData::sSerialNumber, 20, kGold,
          {0, -6}, {440, 30});
    engine::Text* tip = Label("InvalidCodeTip", invite->transform(), Str("任务界面-邀请码错误"), 22,
                              Color::FromBytes(210, 40, 40), {0, -34}, {440, 30});
    auto* code = invite->gameObject()->AddComponent<game::TaskInputInviteCode>();
    code->m_CodeInputField = field;
    // The code input works together with the panel of its own card, so several invite entries
    // would not share one.
    code->m_TaskInfoPanel = panel;
    code->m_InvalideCodeTip = tip->gameObject();

    // Time left and progress in the top corners.
    engine::Image* timeBg = Picture("LeftTimeBg", c, "UI/TimeBg", {160, 112}, {170, 46});
    panel->m_LeftTimeBgObj = timeBg->gameObject();
    // A child of its background, so hiding the background hides the time as well.
    panel->m_LeftTimeText = Label("LeftTime", timeBg->transform(), "", 24, kLight, {0, 0}, {160, 40});
    engine::Image* progressBg = Picture("ProgressBg", c, "UI/TimeBg", {-160, 112}, {170, 46});
    panel->m_ProgressTextBg = progressBg->gameObject();
    // Unlike the time, this text is a sibling of its background, not a child. Hiding the
    // background leaves the text showing, so the two have to be switched separately. It is created
    // after the background in order to draw over it.
    panel->m_ProgressText = Label("Progress", c, "", 24, kLight, {-160, 112}, {160, 40});

    // The button rectangles overlap: OK covers x -100 to 100, Next 15 to 205, and the award button
    // lies on the same spot as OK. The layout counts on the panel to show only the ones that fit
    // the current page.
    panel->m_OkButton = SpriteButton("OkBtn", c, "UI/Button_Green", {0, -95}, {200, 74}, Str("任务界面-确定"));
    panel->m_NextButton = SpriteButton("NextBtn", c, "UI/Button_Blue", {110, -95}, {190, 74}, Str("任务界面-下一页"));
    panel->m_PreviousButton =
        SpriteButton("PreviousBtn", c, "UI/Button_Blue", {-110, -95}, {190, 74}, Str("任务界面-上一页"));
    panel->m_TakeAwardButton =
        SpriteButton("TakeAwardBtn", c, "UI/Button_Orange", {0, -95}, {220, 74}, Str("任务界面-领取"));
    // The captured panel sits on the same card as the buttons, so they go away together when the
    // list is rebuilt.
    panel->m_OkButton->onClick().AddListener(panel, [panel] { panel->OnOkBtn(); });
    panel->m_NextButton->onClick().AddListener(panel, [panel] { panel->OnNextBtn(); });
    panel->m_PreviousButton->onClick().AddListener(panel, [panel] { panel->OnPreviousBtn(); });
    panel->m_TakeAwardButton->onClick().AddListener(panel, [panel] { panel->OnTakeAwardBtn(); });
    return card->gameObject();
}

game::TaskAwardPanel* TaskCanvasBuilder::BuildTaskAwardPanel(Transform* canvas) {
    engine::RectTransform* root = UI::CreateElement("TaskAwardPanel", canvas);
    root->Stretch();
    // The component sits on the root and only the dimmer below it is hidden, so the panel stays
    // active while its dialog is closed and can open it again.
    auto* awards = root->gameObject()->AddComponent<game::TaskAwardPanel>();
    engine::Image* dim = Dimmer("Dialog", root->transform(), 0.6f);
    engine::Image* panel = Picture("Panel", dim->transform(), "UI/Panel_Medium", {0, 0}, {520, 440});
    Transform* p = panel->transform();
    Picture("Glow", p, "UI/AwardGlow", {0, 70}, {300, 300});
    Label("Title", p, Str("任务界面-获得"), 34, kLight, {0, 180}, {400, 50})->SetBold(true);
    awards->m_ItemIcon = Picture("Icon", p, "Items/Spin_Big", {0, 70}, {160, 160});
    awards->m_ItemCont = Label("Count", p, "", 40, kGold, {120, 20}, {120, 60});
    awards->m_ItemCont->SetBold(true);
    awards->m_Text = Label("Text", p, "", 22, kLight, {0, -70}, {440, 90});
    awards->m_Text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    engine::Button* ok = SpriteButton("OkBtn", p, "UI/Button_Green", {0, -170}, {220, 80}, Str("任务界面-确定"));
    ok->onClick().AddListener(awards, [awards] { awards->OnCloseBtn(); });
    awards->m_UIObject = dim->gameObject();
    dim->gameObject()->SetActive(false);
    return awards;
}

// The group component lives on a root that stays active, while the button and the menu below it
// are switched on and off on their own. Putting it on either of them would stop it whenever that
// part is hidden.
game::TaskButtonGroup* TaskCanvasBuilder::BuildTaskButtonGroup(Transform* canvas, Vec2 buttonPos) {
    engine::RectTransform* root = UI::CreateElement("TaskButtonGroup", canvas);
    root->Stretch();
    auto* group = root->gameObject()->AddComponent<game::TaskButtonGroup>();

    engine::Button* button = SpriteButton("TaskBtn", root->transform(), "UI/Btn_Task", buttonPos, {104, 104});
    group->m_TaskButtonRootObj = button->gameObject();
    group->m_ButtonAnimation = button->gameObject()->AddComponent<game::TaskAnimation>();
    button->onClick().AddListener(group, [group] { group->OnTaskBtn(); });
    // No running task: the button waits hidden for the first.
    button->gameObject()->SetActive(false);

    engine::RectTransform* menu = UI::CreateElement("TaskMenu", root->transform());
    menu->Stretch();
    Dimmer("Dim", menu->transform(), 0.55f);
    engine::Image* panel = UI::CreateImage("Panel", menu->transform(), Resources::Load<Sprite>("UI/Panel_Large"));
    RectOf(panel)->SetSizeDelta({580, 800});
    Transform* p = panel->transform();
    Picture("Header", p, "UI/PanelHeader", {0, 372}, {380, 88});
    Label("Title", p, Str("任务界面-标题"), 36, kInk, {0, 376}, {360, 60})->SetBold(true);

    // The list: entries stack down from the top of the holder, which scrolls under the finger.
    const Vec2 viewSize{540, 600};
    engine::RectTransform* viewport = UI::CreateElement("Viewport", p);
    viewport->SetSizeDelta(viewSize);
    viewport->SetAnchoredPosition({0, 10});
    // Cuts off entries that scroll past the 540 by 600 window; without it they would draw over the
    // header and the counts.
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The scroller's speeds are in the level map's units, a hundred reference pixels each; the
    // holder moves in a space of that size and draws at pixel scale again.
    engine::RectTransform* listSpace = UI::CreateElement("ListSpace", viewport->transform());
    listSpace->SetAnchors({0.5f, 1}, {0.5f, 1});
    listSpace->SetPivot({0.5f, 1});
    // The window of 540 by 600 becomes 5.4 by 6 units, and the scale of 100 brings it back to its
    // size on screen.
    listSpace->SetSizeDelta(viewSize * (1.0f / kListUnit));
    listSpace->transform()->SetLocalScale({kListUnit, kListUnit, 1});
    engine::RectTransform* holder = UI::CreateElement("Items", listSpace->transform());
    holder->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on the top edge, the holder grows downward when its height changes and the
    // first entry stays in place.
    holder->SetPivot({0.5f, 1});
    holder->SetSizeDelta({viewSize.x, 0});
    // The two scales cancel out, 100 times 1/100, so entries are laid out in plain pixels. The
    // holder's own position is still in units: moving it by 1 shifts the list by 100 pixels.
    // Change one scale only together with the other.
    holder->transform()->SetLocalScale({1 / kListUnit, 1 / kListUnit, 1});
    group->m_ItemRootTrans = holder;
    group->m_EntryTemplate = [](Transform* parent) { return BuildTaskEntry(parent); };

    // Over the entries while a drag moves the list, so the drag presses no button.
    engine::Image* touchMask = UI::CreateImage("TouchMask", viewport->transform(), nullptr, {0, 0, 0, 0});
    RectOf(touchMask)->Stretch();
    auto* scroller = viewport->gameObject()->AddComponent<game::ScrollControl>();
    scroller->scrollObj = holder->gameObject();
    scroller->initTransform = holder->gameObject();
    scroller->touchAreaMask = touchMask->gameObject();
    scroller->scrollSpeedRadio = 0.012f;  // the list follows the finger about pixel for pixel
    // A rebuilt list starts at its top and scrolls as far as its last entry.
    group->mOnContentResized = [scroller, viewSize](float height) {
        // A content height of 1160 gives (1160 - 600) / 100 = 5.6 units of travel. A list of 400
        // fits the window and would give -2, which is raised to 0, so it does not scroll.
        scroller->maxScrollDistance = std::max(0.0f, (height - viewSize.y) / kListUnit);
        scroller->ResetPos();
    };

    engine::RectTransform* counts = UI::CreateElement("AwardCounts", p);
    // The list window reaches from y -290 to 310, which leaves the bottom strip of the panel for
    // this row.
    counts->SetAnchoredPosition({0, -340});
    auto* awardCount = counts->gameObject()->AddComponent<game::TaskInfoAwardCount>();
    ItemAmounts(counts->transform(), 0, 56, 30, awardCount->m_SpinCount, awardCount->m_LaserCount);

    engine::Button* close = SpriteButton("CloseBtn", p, "UI/Btn_Close", {255, 370}, {84, 84});
    close->onClick().AddListener(group, [group] { group->OnCloseBtn(); });
    close->gameObject()->AddComponent<engine::NavigationCancel>();
    group->m_Closebtn = close->gameObject();
    group->m_MenuUpAnimation = menu->gameObject()->AddComponent<game::TaskAnimation>();
    group->mRefreshTaskMenu = group;
    // Hidden only once its contents and components are in place; the group keeps the pointers it
    // needs to open it.
    menu->gameObject()->SetActive(false);

    // The last child of the root, so the reward dialog draws over the open task menu.
    BuildTaskAwardPanel(root->transform());
    return group;
}

game::AwardMgr* TaskCanvasBuilder::BuildAwardPage(Transform* canvas) {
    engine::Image* dim = Dimmer("AwardPage", canvas, 0.55f);
    // Switched off before AwardMgr is added, so the component cannot wake while its fields are
    // still empty. The page is switched on again at the end, when everything is connected.
    dim->gameObject()->SetActive(false);
    auto* award = dim->gameObject()->AddComponent<game::AwardMgr>();
    engine::Image* panel = Picture("Panel", dim->transform(), "Task/AwardPage", {0, 20}, {560, 640});
    // Picture turned touches off; the window takes them itself.
    panel->SetRaycastTarget(true);
    Transform* p = panel->transform();
    Picture("Header", p, "UI/PanelHeader", {0, 292}, {400, 90});
    Label("Title", p, Str("每日奖励-标题"), 36, kInk, {0, 296}, {380, 60})->SetBold(true);
    Label("Hint", p, Str("每日奖励-说明"), 22, kLight, {0, 215}, {480, 60})
        ->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);

    Label("Today", p, Str("每日奖励-今天"), 32, kLight, {0, 150}, {300, 44})->SetBold(true);
    engine::RectTransform* today = UI::CreateElement("TodayAmounts", p);
    today->SetAnchoredPosition({0, 80});
    // Today's row uses bigger icons and text than tomorrow's, 84 and 40 against 56 and 30, through
    // the same helper.
    ItemAmounts(today->transform(), 0, 84, 40, award->m_SpinCount, award->m_LaserCount);
    award->m_checkmark = Picture("Checkmark", p, "UI/Checkmark", {200, 130}, {80, 80});

    Label("Tomorrow", p, Str("每日奖励-明天"), 26, kLight, {0, 5}, {300, 40});
    engine::RectTransform* tomorrow = UI::CreateElement("TomorrowAmounts", p);
    tomorrow->SetAnchoredPosition({0, -50});
    ItemAmounts(tomorrow->transform(), 0, 56, 30, award->m_tomorrowSpinCount, award->m_tomorrowLaserCount);

    engine::Button* take =
        SpriteButton("TakeAwardBtn", p, "UI/Button_Green", {0, -170}, {260, 90}, Str("每日奖励-领取"), 32);
    take->onClick().AddListener(award, [award] { award->OnTakeAwardBtn(); });
    award->m_TakeAwardBtn = take->gameObject();
    engine::Button* close = SpriteButton("CloseBtn", p, "UI/Btn_Close", {250, 290}, {80, 80});
    engine::GameObject* page = dim->gameObject();
    // Closing only hides the page. OnCloseBtn is not used here, because it belongs to the OK
    // button of the item dialog below.
    close->onClick().AddListener(award, [page] { page->SetActive(false); });
    close->gameObject()->AddComponent<engine::NavigationCancel>();

    // The dialog that shows each paid item.
    engine::Image* dialogDim = Dimmer("AwardDialog", dim->transform(), 0.5f);
    engine::Image* dialog = Picture("Panel", dialogDim->transform(), "UI/Panel_Small", {0, 0}, {480, 420});
    dialog->SetPreserveAspect(false);
    Transform* d = dialog->transform();
    Picture("Glow", d, "UI/AwardGlow", {0, 90}, {240, 240});
    award->m_ItemIcon = Picture("Icon", d, "Items/Spin_Small", {0, 100}, {110, 110});
    award->m_ItemCont = Label("Count", d, "", 40, kGold, {100, 60}, {100, 60});
    award->m_ItemCont->SetBold(true);
    award->m_Text = Label("Text", d, "", 22, kLight, {0, -35}, {430, 110});
    award->m_Text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    engine::Button* ok = SpriteButton("OkBtn", d, "UI/Button_Green", {0, -155}, {200, 76}, Str("任务界面-确定"));
    ok->onClick().AddListener(award, [award] { award->OnCloseBtn(); });
    award->m_AwardDialog = dialogDim->gameObject();
    // Hidden before the page is switched on, so the page first appears without the dialog.
    dialogDim->gameObject()->SetActive(false);
    dim->gameObject()->SetActive(true);
    return award;
}

game::SoundGame* TaskCanvasBuilder::BuildSoundGame(Transform* canvas, Vec2 pos) {
    engine::RectTransform* holder = UI::CreateElement("SoundGameCanvas", canvas);
    holder->Stretch();
    // Inactive before SoundGame is added, so the component does not wake half wired. Unlike the
    // award page it is returned still inactive, and the menu states get the object to switch it
    // on.
    holder->gameObject()->SetActive(false);
    auto* game = holder->gameObject()->AddComponent<game::SoundGame>();
    engine::RectTransform* root = UI::CreateElement("Root", holder->transform());
    root->SetSizeDelta({260, 330});
    root->SetAnchoredPosition(pos);
    game->m_UIRoot = root->gameObject();
    Transform* r = root->transform();
    engine::Image* plate = Picture("Plate", r, "Task/EntryCard", {0, 0}, {250, 320});
    plate->SetPreserveAspect(false);
    plate->SetColor({1, 1, 1, 0.85f});

    engine::Image* wheel = UI::CreateImage("Wheel", r, Resources::Load<Sprite>("Menu/Wheel"));
    RectOf(wheel)->SetSizeDelta({200, 200});
    RectOf(wheel)->SetAnchoredPosition({0, 40});
    // Only the wheel picture turns. The help button, the item icon and the count are placed beside
    // it in the tree, not under it, so they stay upright.
    game->m_RotationTarget = wheel->gameObject();
    // The centre of the wheel is the help area; the mark tells new players it is there.
    engine::Button* help = SpriteButton("HelpArea", r, "UI/ItemBtnBg", {0, 40}, {84, 84}, {}, 0, false);
    help->onClick().AddListener(game, [game] { game->OnClickSoundGameRect(); });
    game->m_ItemIcon = Picture("Icon", help->transform(), "Items/Spin_Small", {0, 0}, {64, 64});
    game->m_QuestionMark = Picture("QuestionMark", r, "UI/QuestionMark", {80, 120}, {48, 48});
    game->m_ItemCount = Label("ItemCount", r, "0", 24, kLight, {30, 10}, {60, 30});
    game->m_ItemCount->SetBold(true);

    engine::Slider* progress = UI::CreateSlider("Progress", r);
    RectOf(progress)->SetSizeDelta({200, 22});
    RectOf(progress)->SetAnchoredPosition({-10, -95});
    // The slider only displays progress; the player cannot drag it.
    progress->SetInteractable(false);
    game->m_Progress = progress;
    game->m_RotationCount = Label("RotationCount", r, "0", 22, kLight, {-10, -125}, {200, 30});

    engine::Button* mic = SpriteButton("MicBtn", r, "UI/Btn_Mic", {112, -100}, {56, 56});
    mic->onClick().AddListener(game, [game] { game->OnMicBtn(); });
    game->m_MicOnMark = Picture("MicOn", mic->transform(), "UI/Checkmark", {18, -18}, {28, 28})->gameObject();
    // The mark starts hidden, so the microphone shows as off until the game says otherwise.
    game->m_MicOnMark->SetActive(false);

    // The two lists run in parallel: entry 0 is the spin item with its icon, entry 1 the laser.
    // Add or reorder items in both at once.
    game->m_ProductionItemIDs = {game::ItemMgr::SpinItemID, game::ItemMgr::LaserItemID};
    game->m_ProtuctionItemIcons = {Resources::Load<Sprite>("Items/Spin_Small"), Resources::Load<Sprite>("Items/Laser_Small")};
    return game;
}

void TaskCanvasBuilder::BuildIntoMenu(engine::Camera* camera, Transform* mainMenuUI, game::Menu_Start* mainMenu,
                                      game::Menu_Level* levelMap) {
    // Between the start button and the bottom row, at a size that leaves both clear.
    game::SoundGame* wheel = BuildSoundGame(mainMenuUI, {-205, -170});
    // Scales the root and not the full-screen holder, so the wheel shrinks in place, from 260 by
    // 330 to about 161 by 205. Scaling the holder would also shrink the offset and pull the wheel
    // toward the centre.
    if (auto* root = wheel->m_UIRoot.get()) root->transform()->SetLocalScale({0.62f, 0.62f, 1});
    wheel->m_TurnEachFrame = true;

    // In front of both screens' canvases, behind the shop.
    engine::Canvas* canvas = UI::CreateCanvas("TaskCanvas", engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(kTaskCanvasPlaneDistance);
    // The level map shows the page when it wakes (it works out the day as it starts).
    game::AwardMgr* award = BuildAwardPage(canvas->transform());
    // The builder returns the page active; it is switched off here so that the task canvas does
    // not bring it up by itself.
    award->gameObject()->SetActive(false);
    // Built after the award page, so the task button and its menu draw over that page when both
    // are showing.
    BuildTaskButtonGroup(canvas->transform(), {248, -215});
    canvas->gameObject()->SetActive(false);

    // Either state may be null and is then skipped, though the UI is still built. Both receive the
    // same wheel and canvas, not copies, so what one state switches on or off changes for the
    // other too.
    if (mainMenu) {
        mainMenu->m_SoundGameCanvas = wheel->gameObject();
        mainMenu->m_TaskCanvas = canvas->gameObject();
    }
    if (levelMap) {
        levelMap->m_SoundGameCanvas = wheel->gameObject();
        levelMap->m_TaskCanvas = canvas->gameObject();
        // Only the level map gets the daily page; the main menu has no pointer to it.
        levelMap->m_EverydayTask = award->gameObject();
    }
}

}  // namespace scenes
