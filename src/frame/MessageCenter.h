#pragma once
// The message center: senders post messages; on its next frame step the center offers each
// one to every registered receiver, in registration order. Receivers filter by type text.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "frame/SingletonMono.h"

namespace Frame {

struct s_message;
using MessagePtr = std::shared_ptr<s_message>;

struct s_message {
    int32_t m_site = 0;
    float m_float = 0;
    bool m_bool = false;
    std::string m_type;
    float time = 0; // seconds of game time before delivery
    Engine::Handle<Engine::GameObject> trans;
    Engine::Vector3 m_pos;
    Engine::Vector2 m_vector2;
    MessagePtr m_next;
    std::vector<float> m_floats;
    std::vector<int32_t> m_ints;
    std::vector<std::string> m_string;
    std::vector<std::any> m_object;
    std::vector<int64_t> m_long;
    std::vector<bool> m_bools;
    std::vector<bool> bools;

    static MessagePtr Make(std::string type) {
        auto message = std::make_shared<s_message>();
        message->m_type = std::move(type);
        return message;
    }
};

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual void message(const MessagePtr& message) = 0;
};

class MessageCenter : public SingletonMono<MessageCenter> {
public:
    void add_message(MessagePtr message);
    void add_handle(IMessage* handle);
    void remove_handle(IMessage* handle);
    int get_message_num(const std::string& type) const;

    void Update() override { handle_message(); }
    void handle_message();

    std::vector<MessagePtr> m_temp_messages;
    std::vector<MessagePtr> m_messages;
    std::vector<IMessage*> m_handles;

private:
    bool delivering = false;
};

} // namespace Frame
