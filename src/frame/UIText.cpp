/*
 * Registers the component with the message center when it wakes and translates its label again on
 * each language message.
 */
#include "frame/UIText.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "frame/Utils.h"

namespace Frame {

void UIText::Awake() {
    if (MessageCenter* center = MessageCenter::Instance()) center->add_handle(this);
    text = gameObject->GetComponent<Engine::Text>();
}

void UIText::OnDestroy() {
    // Unregister without making a center when there is none any more.
    if (auto* center = gameObject->world->FindObjectOfType<MessageCenter>(true)) center->remove_handle(this);
}

void UIText::message(const MessagePtr& message) {
    if (message->m_type == Constant::Message_Language) Refresh();
}

void UIText::Refresh() {
    // GetText takes the label's own string by reference and overwrites it only after the lookup is
    // done.
    if (Engine::Text* label = text.Get()) Utils::GetText(label->text, label, CNFontSize, ENFontSize);
}

} // namespace Frame
