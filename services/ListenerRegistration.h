// The registration of a listener with a service: a table of listeners and the token that undoes one entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

namespace detail {

/// The listeners of one service in registration order. Main thread only. Entries removed while the table is
/// being visited are skipped at once and swept out when the outermost visit ends.
class ListenerTable {
public:
    [[nodiscard]] std::uint64_t add(void* listener);
    void remove(std::uint64_t id);
    void removeAll(const void* listener);
    [[nodiscard]] bool contains(std::uint64_t id) const;
    [[nodiscard]] std::size_t size() const;

    /// Calls visit(listener) for every entry that was registered when the visit began and is still registered
    /// when its turn comes; entries added meanwhile wait for the next visit.
    template <class Visit>
    void forEach(Visit&& visit)
    {
        const VisitGuard guard(*this);
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (void* listener = slots_[i].listener) visit(listener);
        }
    }

private:
    struct Slot {
        void* listener; // null once removed
        std::uint64_t id;
    };

    class VisitGuard {
    public:
        explicit VisitGuard(ListenerTable& table) : table_(table) { ++table_.visits_; }
        ~VisitGuard()
        {
            if (--table_.visits_ == 0) table_.sweep();
        }
        VisitGuard(const VisitGuard&) = delete;
        VisitGuard& operator=(const VisitGuard&) = delete;

    private:
        ListenerTable& table_;
    };

    void sweep();

    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
    int visits_ = 0;
};

} // namespace detail

/// Keeps one listener registered with a service; destroying or resetting it unregisters the listener.
/// Safe in either order: a registration that outlives its service does nothing when it goes.
class [[nodiscard]] ListenerRegistration {
public:
    ListenerRegistration() = default;
    ListenerRegistration(std::weak_ptr<detail::ListenerTable> table, std::uint64_t id);
    ~ListenerRegistration();

    ListenerRegistration(ListenerRegistration&& other) noexcept;
    ListenerRegistration& operator=(ListenerRegistration&& other) noexcept;
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;

    /// Unregisters now; afterwards the registration is empty.
    void reset();
    /// True while the listener is still registered through this registration.
    [[nodiscard]] bool isActive() const;

private:
    std::weak_ptr<detail::ListenerTable> table_;
    std::uint64_t id_ = 0;
};

} // namespace kit
