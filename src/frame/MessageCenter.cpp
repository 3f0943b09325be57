/*
 * Queues posted messages and hands them to the registered receivers once their delay has run out.
 * New messages wait in m_temp_messages until the next pass moves them to m_messages, so one posted
 * by a receiver is not delivered within the same pass. The receiver list may change during
 * delivery: removals leave empty entries and additions go to the end.
 */
#include "frame/MessageCenter.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Frame {

void MessageCenter::add_message(MessagePtr message) {
    if (message) m_temp_messages.push_back(std::move(message));
}

void MessageCenter::add_handle(IMessage* handle) {
    if (handle == nullptr || std::find(m_handles.begin(), m_handles.end(), handle) != m_handles.end()) return;
    m_handles.push_back(handle);
}

void MessageCenter::remove_handle(IMessage* handle) {
    if (delivering) {
        // Keep positions stable for the pass under way; it drops the empty entries.
        std::replace(m_handles.begin(), m_handles.end(), handle, static_cast<IMessage*>(nullptr));
        return;
    }
    std::erase(m_handles, handle);
}

int MessageCenter::get_message_num(const std::string& type) const {
    return static_cast<int>(
        std::count_if(m_messages.begin(), m_messages.end(),
                      [&](const MessagePtr& message) { return message->m_type == type; }));
}

void MessageCenter::handle_message() {
    for (MessagePtr& message : m_temp_messages)
        m_messages.push_back(std::move(message));
    m_temp_messages.clear();

    delivering = true;
    size_t at = 0;
    while (at < m_messages.size()) {
        MessagePtr message = m_messages[at];
        // The delay is tested before it is reduced: at steps of 0.02, a time of 0.03 falls to
        // 0.01, then -0.01, and the third pass delivers.
        if (message->time > 0) {
            message->time -= Engine::Time::DeltaTime();
            ++at;
            continue;
        }
        // Taken out before delivery, so get_message_num() no longer counts it while receivers run;
        // `at` then already points to the next message.
        m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(at));
        size_t receiver = 0;
        while (receiver < m_handles.size()) {
            if (m_handles[receiver] == nullptr) {
                m_handles.erase(m_handles.begin() + static_cast<std::ptrdiff_t>(receiver));
                continue;
            }
            m_handles[receiver]->message(message);
            ++receiver;
        }
    }
    delivering = false;
    std::erase(m_handles, nullptr);
}

} // namespace Frame
