#include "engine/EventBus.hpp"

namespace engine {

void ListenerTable::add(const std::string& name, const Handler& h) {
    if (!h) return;
    entries_.emplace_back(name, std::make_shared<Entry>(Entry{h, true}));
}

bool ListenerTable::remove(const std::string& name, const Handler& h) {
    // The latest attachment goes first, so nested add/remove pairs unwind in order.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first == name && it->second->handler == h) {
            it->second->attached = false;
            entries_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

void ListenerTable::clear() {
    for (auto& e : entries_)
        e.second->attached = false;
    entries_.clear();
}

bool ListenerTable::has(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.first == name) return true;
    return false;
}

size_t ListenerTable::count(const std::string& name, const Handler& h) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.first == name && e.second->handler == h) ++n;
    return n;
}

size_t ListenerTable::count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.first == name) ++n;
    return n;
}

bool ListenerTable::dispatch(const Event& e, bool stopWhenHandled) const {
    // Snapshot: handlers added during the dispatch wait for the next one; handlers removed
    // during it are skipped through their entry's attached flag.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& entry : entries_)
        if (entry.first == e.name) snapshot.push_back(entry.second);
    bool handled = false;
    for (const auto& entry : snapshot) {
        if (!entry->attached) continue;
        const Handler h = entry->handler; // keeps the function alive while it runs
        if ((*h)(e)) {
            handled = true;
            if (stopWhenHandled) break;
        }
    }
    return handled;
}

} // namespace engine
