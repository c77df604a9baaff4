/*
 * Builds the map editor's scene in code and registers it together with the named buttons its
 * shortcuts use. Build goes from globals, camera and effect library to the canvas with its two
 * bands, then the walls, the editor and last the prompt. Button callbacks hold raw pointers to
 * MapEditor or EditorInput, so those components must exist before their controls are made. In
 * return the builders store the labels, lists and prompt parts they create in the components'
 * public fields. Label, ToolButton and PenList share one layout convention: x is the left edge, y
 * the vertical centre.
 */
#include "scenes/editor/EditorScene.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/editor/EditorInput.h"
#include "game/editor/MapEditor.h"
#include "game/editor/SlotLattice.h"
#include "game/scene/SceneBg.h"
#include "game/shooting/Walls.h"
#include "game/ui/DebugMode.h"
#include "scenes/game/EffectLibraryWiring.h"
#include "scenes/SceneCamera.h"
#include "scenes/game/GameScene.h"
#include "scenes/start/GlobalObjects.h"

using namespace engine;
using namespace game;

namespace {

// Height of the game's lower panel, where the shooter sits; the tool band takes its place.
constexpr float kToolBandHeight = 190;
// Channels run from 0 to 1. At alpha 0.92 a little of the scene still shows through the bands; the
// tool colours below are opaque and group the buttons by kind.
constexpr Color kBand{0.03f, 0.07f, 0.15f, 0.92f};
constexpr Color kInk{0.93f, 0.96f, 1.0f, 1};
constexpr Color kDim{0.62f, 0.72f, 0.85f, 1};
constexpr Color kFile{0.16f, 0.36f, 0.62f, 1};
constexpr Color kEdit{0.14f, 0.46f, 0.42f, 1};
constexpr Color kSelect{0.30f, 0.30f, 0.46f, 1};
constexpr Color kRun{0.62f, 0.38f, 0.12f, 1};
constexpr Color kDanger{0.55f, 0.16f, 0.18f, 1};

const char* const kHelp =
    "Ctrl+S 保存  Ctrl+O 打开  Ctrl+Z 撤销  A 笔  Del/Backspace 删除  C 改变  L 加一圈  : 命令  "
    "Shift+涂 取消选择  Esc 全不选  F5 试玩  F6 验证  右键 放下笔";

// One plain white sprite backs the flat panels and buttons; the colour set on each Image gives it
// its look.
std::shared_ptr<Sprite> WhiteSprite() { return Resources::Load<Sprite>("UI/White"); }

// Anchors at x 0 and 1 with a width delta of 0 make the band as wide as the canvas, whatever the
// screen. Anchor and pivot share the same edge, so the band grows inwards from it by exactly
// `height` and needs no offset.
RectTransform* Band(const char* name, Transform* parent, bool top, float height) {
    Image* img = UI::CreateImage(name, parent, WhiteSprite(), kBand);
    RectTransform* rt = img->rectTransform();
    rt->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt->SetPivot({0.5f, top ? 1.0f : 0.0f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, height});
    return rt;
}

// A text anchored at the band's top-left (pos: offset from there, in reference pixels).
Text* Label(const char* name, RectTransform* band, const std::string& text, int size, Color color, Vec2 pos, Vec2 box,
            TextAnchor align = TextAnchor::MiddleLeft, bool fromTop = true) {
    Text* t = UI::CreateText(name, band->transform(), text, size, color);
    RectTransform* rt = t->rectTransform();
    // With fromTop false the anchor moves to the bottom-left corner and pos.y counts upwards, so
    // from the top y is negative (-24) and from the bottom positive (24).
    rt->SetAnchors({0, fromTop ? 1.0f : 0.0f}, {0, fromTop ? 1.0f : 0.0f});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(box);
    t->SetAlignment(align);
    t->SetSupportRichText(true);
    // Text takes no pointer hits, so a label never blocks a control that it overlaps.
    t->SetRaycastTarget(false);
    return t;
}

// `pos` counts from the band's bottom-left corner. `owner` goes to the button along with the
// callback; pass the object whose pointer the callback captures, as the callers here do.
Button* ToolButton(const char* name, RectTransform* band, const std::string& label, Color color, Vec2 pos, float width,
                   std::function<void()> onClick, Object* owner) {
    Button* b = UI::CreateButton(name, band->transform(), label, WhiteSprite());
    RectTransform* rt = b->gameObject()->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta({width, 38});
    if (auto* img = b->gameObject()->GetComponent<Image>()) img->SetColor(color);
    ColorBlock colors;
    colors.highlightedColor = {1.2f, 1.2f, 1.2f, 1};
    colors.pressedColor = {0.7f, 0.7f, 0.7f, 1};
    b->SetColors(colors);
    // The caption is looked up by its child name "Text". If there is no such child, the button
    // still works and only keeps its default text style.
    if (Transform* t = b->transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<Text>()) {
            text->SetFontSize(16);
            text->SetColor(kInk);
            text->SetBold(true);
        }
    b->onClick().AddListener(owner, std::move(onClick));
    return b;
}

// Builds a caption and a dropdown side by side. Together they take 40 + 170 = 210 pixels, so a
// list placed at x 16 ends at 226 and leaves 14 free before the next one at 240.
Dropdown* PenList(const char* name, RectTransform* band, const char* caption, Vec2 pos) {
    Label((std::string(name) + "Caption").c_str(), band, caption, 16, kDim, pos, {40, 36});
    Dropdown* d = UI::CreateDropdown(name, band->transform());
    RectTransform* rt = d->gameObject()->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition({pos.x + 40, pos.y});
    rt->SetSizeDelta({170, 36});
    d->SetItemHeight(34);
    // Room for eleven rows of 34, or 374 pixels; keep the factor in step with the item height
    // above, or the open list will end in the middle of a row.
    d->SetMaxListHeight(34 * 11);
    d->SetListSprite(WhiteSprite());
    d->SetListColors({0.06f, 0.1f, 0.2f, 0.98f}, {0.1f, 0.16f, 0.28f, 1}, {0.2f, 0.4f, 0.7f, 1}, kInk);
    if (auto* bg = d->gameObject()->GetComponent<Image>()) {
        bg->SetSprite(WhiteSprite());
        bg->SetColor({0.12f, 0.2f, 0.34f, 1});
    }
    // The chosen option's sprite before its name.
    Image* pic = UI::CreateImage("Image", d->transform(), nullptr);
    RectTransform* prt = pic->rectTransform();
    prt->SetAnchors({0, 0.5f}, {0, 0.5f});
    prt->SetAnchoredPosition({20, 0});
    prt->SetSizeDelta({28, 28});
    pic->SetRaycastTarget(false);
    d->SetCaptionImage(pic);
    if (Text* label = d->captionText()) {
        label->SetColor(kInk);
        label->SetFontSize(18);
        RectTransform* lrt = label->rectTransform();
        // Only the left inset changes, to clear the 28-pixel picture; the bottom inset is read
        // back and kept.
        lrt->SetOffsetMin({40, lrt->offsetMin().y});
    }
    if (Transform* arrow = d->transform()->Find("Arrow"))
        if (auto* t = arrow->gameObject()->GetComponent<Text>()) t->SetColor(kDim);
    return d;
}

// The prompt in the middle of the screen: tip, one-line field, OK and cancel.
void BuildInputPanel(Transform* canvas, EditorInput* input) {
    // The dark sheet is the root of the whole prompt, so switching this one object on or off takes
    // the box, tip, field and buttons with it.
    Image* shade = UI::CreateImage("InputPanel", canvas, WhiteSprite(), {0, 0, 0, 0.45f});
    shade->rectTransform()->Stretch();
    Transform* root = shade->transform();
    Image* box = UI::CreateImage("Box", root, WhiteSprite(), {0.07f, 0.12f, 0.24f, 0.98f});
    box->rectTransform()->SetSizeDelta({560, 250});
    Image* edge = UI::CreateImage("Edge", box->transform(), WhiteSprite(), {0.35f, 0.65f, 1.0f, 1});
    RectTransform* ert = edge->rectTransform();
    ert->SetAnchors({0, 1}, {1, 1});
    ert->SetPivot({0.5f, 1});
    ert->SetAnchoredPosition({0, 0});
    ert->SetSizeDelta({0, 4});
    Text* tip = UI::CreateText("Tip", box->transform(), "", 18, kInk);
    RectTransform* trt = tip->rectTransform();
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    trt->SetAnchoredPosition({0, -16});
    // Stretched to the box width less 40, so 520 of 560 pixels. It covers 16 to 116 pixels below
    // the top edge, which bounds how long a tip can get before it runs towards the field.
    trt->SetSizeDelta({-40, 100});
    tip->SetAlignment(TextAnchor::UpperLeft);
    tip->SetRaycastTarget(false);

    InputField* field = UI::CreateInputField("InputField", box->transform(), "");
    RectTransform* frt = field->gameObject()->GetComponent<RectTransform>();
    frt->SetAnchoredPosition({0, -18});
    frt->SetSizeDelta({500, 46});
    field->SetCharacterLimit(40);
    if (Text* t = field->textComponent()) t->SetFontSize(24);

    RectTransform* boxRect = box->rectTransform();
    // The two buttons mirror each other in the 560-wide box: cancel spans 30 to 260 and OK 300 to
    // 530, leaving 30 pixels at either side.
    Button* ok = ToolButton("OkBtn", boxRect, "确定 (Enter)", kEdit, {300, 34}, 230, [input] { input->OnOkBtn(); }, input);
    Button* cancel =
        ToolButton("CancelBtn", boxRect, "取消 (Esc)", kSelect, {30, 34}, 230, [input] { input->OnCancelBtn(); }, input);
    (void)ok;
    (void)cancel;

    // The input component finds its prompt only through these three fields, so they are filled
    // before the panel is hidden.
    input->m_InputPanel = shade->gameObject();
    input->m_InputField = field;
    input->m_Tip = tip;
    shade->gameObject()->SetActive(false);
}

// Lays out four rows, centred 24, 60, 102 and 150 pixels below the band's top, and hands each
// changing part to the editor. The texts that start empty are placeholders until something writes
// to them.
void BuildStatusBand(RectTransform* top, MapEditor* editor) {
    editor->m_CurMapName = Label("CurMapName", top, "", 24, kInk, {16, -24}, {300, 36});
    editor->m_CurMapName->SetBold(true);
    Text* dirty = Label("DirtySign", top, "● 未保存", 18, {1.0f, 0.66f, 0.25f, 1}, {250, -24}, {120, 36});
    // The editor gets the object rather than the Text, since the wording is fixed and only its
    // visibility needs to change.
    editor->m_DirtySign = dirty->gameObject();
    editor->m_SlotText = Label("SlotText", top, "", 16, kDim, {390, -24}, {240, 36}, TextAnchor::MiddleRight);
    editor->m_CurColorCount = Label("CurColorCount", top, "", 18, kInk, {16, -60}, {610, 30});
    editor->m_BallTypeDropdown = PenList("BallTypeDropdown", top, "种类", {16, -102});
    editor->m_ColorTypeDropdown = PenList("ColorTypeDropdown", top, "颜色", {240, -102});
    editor->m_StatusText = Label("StatusText", top, "点 新建 开始一张地图，或 Ctrl+O 打开", 16, kDim, {16, -150}, {610, 30});
}

void BuildToolBand(RectTransform* bottom, MapEditor* e) {
    struct Tool {
        const char* name;
        const char* label;
        Color color;
        std::function<void()> run;
    };
    // The three tables are locals, but ToolButton takes the callback by value, so each button owns
    // a copy that outlives them. The lambdas capture the pointer `e` itself, not a reference to
    // this function's parameter.
    const Tool rowA[] = {
        {"CreateMapBtn", "新建", kFile, [e] { e->OnCreateMapBtn(); }},
        {"LoadMapBtn", "打开 ^O", kFile, [e] { e->OnLoadMapBtn(); }},
        {"SaveMapBtn", "保存 ^S", kFile, [e] { e->OnSaveMapBtn(); }},
        {"UndoBtn", "撤销 ^Z", kFile, [e] { e->RestoreSnapshot(); }},
        {"PlaytestBtn", "试玩 F5", kRun, [e] { e->OnPlaytestBtn(); }},
        {"ProveBtn", "验证 F6", kRun, [e] { e->OnProveBtn(); }},
    };
    const Tool rowB[] = {
        {"CreateOneBtn", "笔 A", kEdit, [e] { e->OnCreateOneBtn(); }},
        {"DeleteBtn", "删除 Del", kEdit, [e] { e->OnDeleteBalls(); }},
        {"ChangeColorBtn", "改变 C", kEdit, [e] { e->OnChangeColorBtn(); }},
        {"AddLayerBtn", "加一圈 L", kEdit, [e] { e->OnCreateBallLayerBtn(); }},
        {"InputCmdBtn", "命令 :", kEdit, [e] { e->InputCmd(); }},
    };
    const Tool rowC[] = {
        {"SelectAllBtn", "全选", kSelect, [e] { e->OnSelectAllBtn(); }},
        {"SelectNoneBtn", "全不选 Esc", kSelect, [e] { e->OnSelectNoneBtn(); }},
        {"DeleteDataBtn", "清除存档", kDanger, [e] { e->OnDeleteDataBtn(); }},
    };
    // Places a row from left to right, starting at x 12 with gaps of 6. For the first row, 97 + 6
    // gives button starts at 12, 115, 218, 321, 424 and 527, so it ends at 624. Adding a button
    // means choosing a smaller width, because nothing here wraps.
    auto row = [&](const auto& tools, float y, float width) {
        float x = 12;
        for (const Tool& t : tools) {
            ToolButton(t.name, bottom, t.label, t.color, {x, y}, width, t.run, e);
            x += width + 6;
        }
    };
    // Row centres are 46 apart and buttons 38 high, which leaves 8 pixels between rows. The top
    // row reaches 162 + 19 = 181, inside the band's 190.
    row(rowA, 162, 97);
    row(rowB, 116, 118);
    row(rowC, 70, 120);
    // Centred at 24 and 40 high, the help text fills 4 to 44, just below the last button row,
    // whose lower edge is at 51. It wraps because the shortcut list is long for a width of 616.
    Text* help = Label("HelpLine", bottom, kHelp, 13, kDim, {12, 24}, {616, 40}, TextAnchor::MiddleLeft, false);
    help->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
}

}  // namespace

// Must run before the scene is loaded by name; it builds nothing itself, only hands Build over as
// the function to call.
void EditorScene::Register() {
    SceneManager::RegisterScene(kName, &EditorScene::Build);
    // Shift with semicolon is the colon key, the same chord that EditorScript::ParseKey returns
    // for ":", so a script can open the command prompt too.
    InputBindings::BindButton("InputCmd", "Shift+Semicolon");
    InputBindings::BindButton("Playtest", "F5");
    InputBindings::BindButton("Prove", "F6");
}

void EditorScene::Build() {
    // The same four layers that GameScene::Build defines, set up before any object of the scene is
    // created.
    for (const char* layer : {"Wall", "Ball", "BallCenter", "FlyBall"}) Layers::Define(layer);
    GlobalObjects::Ensure();
    SceneCamera::Create();
    // Only when none is current, so that a second event system is not added beside an existing
    // one.
    if (!EventSystem::current()) UI::CreateEventSystem();
    BuildEffectLibrary();

    Canvas* canvas = UI::CreateCanvas("EditorCanvas");
    Transform* root = canvas->transform();
    // The height comes from the game scene's own calculation (panel art plus score bar band), so a
    // change to the game's panel moves the editor's field edge with it.
    RectTransform* top = Band("StatusBand", root, true, GameScene::PlayAreaTopHeight());
    RectTransform* bottom = Band("ToolBand", root, false, kToolBandHeight);

    GameObject* wallsObj = GameObject::Create("Walls");
    auto* walls = wallsObj->AddComponent<Walls>();
    walls->CreateWallBodies(wallsObj->transform());
    // The status band stands in for the game's upper play area as the panel the walls refer to.
    // There is no shooter in this scene, so unlike in GameScene::Build no launcher is assigned.
    walls->m_UIUpPanel = top->gameObject();
    walls->m_UIPanelCanvas = canvas->gameObject();

    GameObject* sceneBg = GameObject::Create("SceneBg");
    GameObject* editorObj = GameObject::Create("MapEditor");
    editorObj->AddComponent<DebugMode>();
    auto* editor = editorObj->AddComponent<MapEditor>();
    // The lattice and background are linked before the bands are built, as the bands' controls
    // call into this editor.
    editor->m_Lattice = GameObject::Create("SlotLattice")->AddComponent<SlotLattice>();
    editor->m_SceneBg = sceneBg->AddComponent<SceneBg>();
    BuildStatusBand(top, editor);
    BuildToolBand(bottom, editor);

    // After the editor, so a key that closes the prompt is not read again by the editor's shortcuts.
    GameObject* inputObj = GameObject::Create("EditorInput");
    auto* input = inputObj->AddComponent<EditorInput>();
    // Added to the canvas after both bands, so the prompt and its dark sheet lie in front of them.
    BuildInputPanel(root, input);
}
