#pragma once
// A list of listeners that a control notifies: a click, a new value.
//
//   int id = button->onClick.AddListener([&] { Restart(); });
//   button->onClick.RemoveListener(id);
//
// Listeners may add or remove listeners while they are being notified; those changes count
// from the next notification on. A cloned control starts with no listeners: listeners are
// code bound at run time, usually to the original's own objects.
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    // Every listener, in the order they were added.
    void Invoke(Args... args) const {
        const std::vector<Entry> current = listeners;
        for (const Entry& entry : current)
            entry.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

} // namespace Engine
