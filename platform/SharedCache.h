#pragma once
// One live value per key, shared by everyone who asks while any of them holds
// it: the pictures, mesh buffers and collision shapes every piece of a kind names.
// The cache holds its values weakly, so it never keeps one (or what it owns, a GL
// name or a BVH) alive by itself; the last holder's release frees the value and
// drops its entry, and the next demand makes it afresh.
//
// Safe from several threads at once: lookup, making and shelving happen under one
// lock, so two threads asking for the same key get the same value and the maker
// runs once. A maker must not ask the same cache again (the lock is not recursive).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace pelk {

template <typename Key, typename Value>
class SharedCache {
public:
    using Maker = std::function<std::unique_ptr<Value>()>;
    using Keeper = std::function<bool(const Value&)>;

    SharedCache() : state(std::make_shared<State>()) {}
    SharedCache(const SharedCache&) = delete;
    SharedCache& operator=(const SharedCache&) = delete;

    // The live value of the key, or make()'s new one. Without a keeper every new
    // value is shelved; with one, a value it rejects (an unreadable file's) is the
    // caller's alone, and the next demand makes (and reports) it again.
    std::shared_ptr<Value> obtain(const Key& key, const Maker& make, const Keeper& keep = {}) {
        std::lock_guard<std::mutex> guard(state->mutex);
        const auto found = state->entries.find(key);
        if (found != state->entries.end()) {
            if (std::shared_ptr<Value> live = found->second.lock()) return live;
        }
        std::unique_ptr<Value> made = make();
        if (keep && !keep(*made)) return std::shared_ptr<Value>(std::move(made));
        std::shared_ptr<Value> shelved(made.release(), Release{state, key});
        state->entries[key] = shelved;
        return shelved;
    }

    // Values some holder keeps alive now.
    std::size_t live() const {
        std::lock_guard<std::mutex> guard(state->mutex);
        std::size_t count = 0;
        for (const auto& entry : state->entries) count += entry.second.expired() ? 0 : 1;
        return count;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::map<Key, std::weak_ptr<Value>> entries;
    };

    // Drops the value's entry, then the value (outside the lock: its destructor may
    // release GL names or other cached values). The state is held weakly, so a
    // value that outlives its cache is simply deleted.
    struct Release {
        std::weak_ptr<State> state;
        Key key;

        void operator()(Value* value) const {
            if (const std::shared_ptr<State> owner = state.lock()) {
                std::lock_guard<std::mutex> guard(owner->mutex);
                const auto entry = owner->entries.find(key);
                // Only an expired entry is this value's: another may have taken the key since.
                if (entry != owner->entries.end() && entry->second.expired()) owner->entries.erase(entry);
            }
            delete value;
        }
    };

    std::shared_ptr<State> state;
};

}  // namespace pelk
