/*
 * Keeps one process-wide map from event name to a channel of listeners and a data slot. Listen and
 * SetData create the channel on first use, while Emit and the getters only look it up. Listeners
 * take no arguments and read the slot themselves, so data has to be set before the emit. Dead
 * owners are noticed through their life token and swept out when a channel is next used for
 * listening, emitting or counting. Nothing here is locked.
 */
#include "engine/services/EventBus.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vk {

namespace {

// `owned` is kept apart from the token so that a listener without an owner stays alive, while an
// owned one with no token counts as dead. The call is shared, so a copied entry runs the same
// function object with the same captured state.
struct Entry {
    std::string id;
    bool owned = false;
    std::shared_ptr<Life> owner;
    std::shared_ptr<EventBus::Listener> call;
    bool Alive() const { return !owned || (owner && owner->alive); }
};

struct Channel {
    std::vector<Entry> listeners;
    EventBus::Data data;
};

std::unordered_map<std::string, Channel>& Channels() {
    static std::unordered_map<std::string, Channel> channels;
    return channels;
}

// Creates the channel when missing, and so is used only by the functions that write.
Channel& ChannelOf(const std::string& name) { return Channels()[name]; }

void DropDead(Channel& c) {
    std::erase_if(c.listeners, [](const Entry& e) { return !e.Alive(); });
}

}  // namespace

void EventBus::Listen(const std::string& name, const std::string& id, const Object* owner, Listener listener) {
    // An empty function is ignored, and does not remove an earlier listener with the same id.
    if (!listener) return;
    Channel& c = ChannelOf(name);
    DropDead(c);
    Entry e;
    e.id = id;
    e.owned = owner != nullptr;
    if (owner) e.owner = owner->LifeToken();
    e.call = std::make_shared<Listener>(std::move(listener));
    if (!id.empty()) {
        // The replacement takes over the old place in the order: with a, b and c registered,
        // listening again as b still runs second.
        auto it = std::find_if(c.listeners.begin(), c.listeners.end(), [&](const Entry& x) { return x.id == id; });
        if (it != c.listeners.end()) {
            *it = std::move(e);
            return;
        }
    }
    c.listeners.push_back(std::move(e));
}

void EventBus::Emit(const std::string& name) {
    auto found = Channels().find(name);
    if (found == Channels().end()) return;
    // Swept before copying, so the snapshot starts with live entries only. The copy also keeps the
    // loop valid if a listener changes the channel's list, and a listener replaced during the emit
    // still runs in its old form this once.
    DropDead(found->second);
    // A snapshot: listeners added or replaced while this runs are called from the next emit on.
    std::vector<Entry> snapshot = found->second.listeners;
    for (const Entry& e : snapshot) {
        if (!e.Alive()) continue;   // destroyed by an earlier listener of this emit
        try {
            (*e.call)();
        } catch (const std::exception& ex) {
            log::Error("Listener of the event \"" + name + "\" failed: " + ex.what());
        } catch (...) {
            log::Error("Listener of the event \"" + name + "\" failed");
        }
    }
}

// Setting data calls no listener; that takes a separate Emit.
void EventBus::SetData(const std::string& name, bool value) { ChannelOf(name).data = value; }
void EventBus::SetData(const std::string& name, std::string value) { ChannelOf(name).data = std::move(value); }
void EventBus::SetData(const std::string& name, glm::vec2 value) { ChannelOf(name).data = value; }

// Returns the slot itself, not a copy: a later SetData shows through the reference and Clear ends
// its life. An unknown name yields a shared empty value.
const EventBus::Data& EventBus::GetData(const std::string& name) {
    static const Data none;
    auto found = Channels().find(name);
    return found == Channels().end() ? none : found->second.data;
}

bool EventBus::GetBool(const std::string& name) {
    const Data& d = GetData(name);
    if (auto* b = std::get_if<bool>(&d)) return *b;
    // Just these three spellings count, so "TRUE" and "yes" are false.
    if (auto* s = std::get_if<std::string>(&d)) return *s == "true" || *s == "True" || *s == "1";
    return false;
}

std::string EventBus::GetString(const std::string& name) {
    const Data& d = GetData(name);
    if (auto* s = std::get_if<std::string>(&d)) return *s;
    if (auto* b = std::get_if<bool>(&d)) return *b ? "true" : "false";
    if (auto* v = std::get_if<glm::vec2>(&d)) {
        char buf[64];
        // %g drops trailing zeros, so (1.5, -2.0) becomes "(1.5, -2)"; it keeps six significant
        // digits, which fits the buffer with room to spare.
        std::snprintf(buf, sizeof buf, "(%g, %g)", double(v->x), double(v->y));
        return buf;
    }
    return {};
}

glm::vec2 EventBus::GetVector2(const std::string& name) {
    const Data& d = GetData(name);
    if (auto* v = std::get_if<glm::vec2>(&d)) return *v;
    return glm::vec2(0.0f);
}

int EventBus::ListenerCount(const std::string& name) {
    auto found = Channels().find(name);
    if (found == Channels().end()) return 0;
    // Counting also removes the dead entries for good.
    DropDead(found->second);
    return int(found->second.listeners.size());
}

void EventBus::Clear() { Channels().clear(); }

}  // namespace vk
