#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vp {

// A multicast callback list: the framework's events and the phone SDKs' alike. Add and Remove
// build the new callback list on a copy and publish it with an atomic compare-and-exchange,
// repeated until no other thread changed the list in between. Raise reads the list once, so a
// callback that subscribes or unsubscribes while the event is raised (itself or others) changes
// only later raises.
//
// A subscription is identified by the token Add returns (callables cannot be compared).
template <class... Args>
class AtomicEvent {
  public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    AtomicEvent() = default;
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;
    // Moving takes the subscribers along (a service made anew hands on a fresh event); not
    // while another thread uses either event.
    AtomicEvent(AtomicEvent&& other) noexcept
        : list_(other.list_.exchange(nullptr)), nextToken_(other.nextToken_.load()) {}
    AtomicEvent& operator=(AtomicEvent&& other) noexcept {
        if (this != &other) {
            list_.store(other.list_.exchange(nullptr));
            nextToken_.store(other.nextToken_.load());
        }
        return *this;
    }

    Token Add(Callback callback) {
        const Token token = nextToken_.fetch_add(1);
        auto current = list_.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back({token, callback});
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                return token;
        }
    }

    void Remove(Token token) {
        auto current = list_.load();
        for (;;) {
            if (!current) return;
            auto next = std::make_shared<List>();
            for (const Entry& e : *current)
                if (e.token != token) next->push_back(e);
            if (next->size() == current->size()) return;
            std::shared_ptr<const List> published;
            if (!next->empty()) published = std::move(next);
            if (list_.compare_exchange_weak(current, published)) return;
        }
    }

    bool HasSubscribers() const {
        const auto current = list_.load();
        return current && !current->empty();
    }
    std::size_t SubscriberCount() const {
        const auto current = list_.load();
        return current ? current->size() : 0;
    }

    // Calls every subscriber; does nothing when there is none.
    void Raise(Args... args) const {
        const auto current = list_.load();
        if (!current) return;
        for (const Entry& e : *current) e.callback(args...);
    }

    // Drops every subscriber (tests).
    void Clear() { list_.store(nullptr); }

  private:
    struct Entry {
        Token token;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> nextToken_{1};
};

// An event that lives in the engine context, reached through a fixed name
// (`FrameUpdater::OnUpdate.Add(...)`): every call goes to the current context's event, which
// Accessor returns.
template <auto Accessor>
class ContextEvent {
  public:
    using Event = std::remove_reference_t<decltype(Accessor())>;
    using Callback = typename Event::Callback;
    using Token = typename Event::Token;

    Token Add(Callback callback) const { return Accessor().Add(std::move(callback)); }
    void Remove(Token token) const { Accessor().Remove(token); }
    bool HasSubscribers() const { return Accessor().HasSubscribers(); }
    template <class... A>
    void Raise(A&&... args) const {
        Accessor().Raise(std::forward<A>(args)...);
    }
};

}  // namespace vp
