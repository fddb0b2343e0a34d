// The listener table of a service and the registration token that undoes one entry.
#include "services/ListenerRegistration.h"

#include <algorithm>
#include <utility>

namespace kit {
namespace detail {

std::uint64_t ListenerTable::add(void* listener)
{
    // Ids count up from 1, so the 0 held by an empty registration matches no entry.
    const std::uint64_t id = nextId_++;
    slots_.push_back({listener, id});
    return id;
}

void ListenerTable::remove(std::uint64_t id)
{
    // The slot is blanked, not erased, because a running forEach walks by index up to a count
    // taken at its start; erasing would shift entries under it.
    for (Slot& slot : slots_) {
        if (slot.id == id) slot.listener = nullptr;
    }
    if (visits_ == 0) sweep();
}

void ListenerTable::removeAll(const void* listener)
{
    // add accepts the same listener more than once, so every slot is checked rather than stopping
    // at the first match.
    for (Slot& slot : slots_) {
        if (slot.listener == listener) slot.listener = nullptr;
    }
    if (visits_ == 0) sweep();
}

bool ListenerTable::contains(std::uint64_t id) const
{
    // During a visit a removed slot keeps its id until the sweep, so the id alone does not prove
    // registration.
    return std::ranges::any_of(slots_, [id](const Slot& slot) { return slot.id == id && slot.listener; });
}

std::size_t ListenerTable::size() const
{
    return static_cast<std::size_t>(std::ranges::count_if(slots_, [](const Slot& slot) { return slot.listener; }));
}

void ListenerTable::sweep()
{
    std::erase_if(slots_, [](const Slot& slot) { return !slot.listener; });
}

} // namespace detail

ListenerRegistration::ListenerRegistration(std::weak_ptr<detail::ListenerTable> table, std::uint64_t id)
    : table_(std::move(table)), id_(id)
{
}

ListenerRegistration::~ListenerRegistration() { reset(); }

ListenerRegistration::ListenerRegistration(ListenerRegistration&& other) noexcept
    : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0))
{
    other.table_.reset();
}

ListenerRegistration& ListenerRegistration::operator=(ListenerRegistration&& other) noexcept
{
    if (this != &other) {
        // The entry held so far is unregistered before the new one is taken over, or its listener
        // would stay in the table with no token to remove it.
        reset();
        table_ = std::move(other.table_);
        other.table_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ListenerRegistration::reset()
{
    // lock gives null for an empty registration or a destroyed table, which makes a repeated reset
    // harmless.
    if (auto table = table_.lock()) table->remove(id_);
    table_.reset();
    id_ = 0;
}

bool ListenerRegistration::isActive() const
{
    const auto table = table_.lock();
    return table && table->contains(id_);
}

} // namespace kit
