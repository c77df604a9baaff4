/*
 * Creates a text, centres it and gives it the box and position asked for. The language is chosen
 * once, at creation, so a label already built does not follow a later change of language.
 */
#include "game/ui/ScreenLabel.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StringMgr.h"

namespace game {

engine::Text* ScreenLabel(const char* name, engine::Transform* parent, const std::string& en, const std::string& cn,
                          int size, engine::Color color, engine::Vec2 pos, engine::Vec2 box, bool bold) {
    // Both choices are the caller's own strings, so this refers to one of them without a copy.
    const std::string& shown = (!cn.empty() && StaticData::StringMgr::IsChinese()) ? cn : en;
    engine::Text* text = engine::UI::CreateText(name, parent, shown, size, color);
    text->SetRaycastTarget(false);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetBold(bold);
    auto* rect = engine::RectTransform::Of(text->gameObject());
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(box);
    return text;
}

}  // namespace game
