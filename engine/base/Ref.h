// Reference counting with deferred release, counted pointers and two-phase creation.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace anvil {

/// Base of every engine object whose life is shared: starts with one reference held by its creator.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain()
    {
        assert(referenceCount_ > 0 && "retain of a released object");
        ++referenceCount_;
    }
    /// Drops one reference; the object is deleted when the last one goes.
    void release()
    {
        assert(referenceCount_ > 0 && "release of a released object");
        if (--referenceCount_ == 0) delete this;
    }
    /// Hands the creator's reference to the current release pool, drained at the end of the frame.
    Ref* autorelease();
    [[nodiscard]] unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
};

/// Objects handed to deferred release; drained once per frame by the director.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* object);
    /// Releases everything added so far, including objects added while draining.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return objects_.size(); }
    /// How many objects were ever added: it moves in a frame that makes or lets go of an object.
    [[nodiscard]] std::uint64_t addedCount() const { return added_; }

private:
    std::vector<Ref*> objects_;
    std::uint64_t added_ = 0;
    std::vector<Ref*> batch_; ///< the objects being released; both lists keep their room from frame to frame
    bool draining_ = false;
};

/// An owning counted pointer: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        if (object) object->retain();
        reset();
        object_ = object;
        return *this;
    }

    void reset()
    {
        if (T* old = std::exchange(object_, nullptr)) old->release();
    }
    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }

private:
    T* object_ = nullptr;
};

/// A list of counted pointers: every element is retained while it is in the list.
template <class T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    RefVector& operator=(const RefVector& other)
    {
        if (this != &other) {
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept
    {
        if (this != &other) {
            clear();
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* item)
    {
        item->retain();
        items_.push_back(item);
    }
    void insert(std::size_t index, T* item)
    {
        item->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    /// Replaces the element at index, releasing the old one after retaining the new one.
    void replace(std::size_t index, T* item)
    {
        item->retain();
        T* old = std::exchange(items_[index], item);
        old->release();
    }
    void erase(std::size_t index)
    {
        T* old = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        old->release();
    }
    /// Removes the first occurrence of item; returns whether it was there.
    bool eraseObject(T* item)
    {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == item) {
                erase(i);
                return true;
            }
        }
        return false;
    }
    void clear()
    {
        std::vector<T*> old;
        old.swap(items_);
        for (T* item : old) item->release();
    }
    void swap(RefVector& other) noexcept { items_.swap(other.items_); }

    [[nodiscard]] T* at(std::size_t index) const { return items_.at(index); }
    [[nodiscard]] T* operator[](std::size_t index) const { return items_[index]; }
    [[nodiscard]] T* front() const { return items_.front(); }
    [[nodiscard]] T* back() const { return items_.back(); }
    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    [[nodiscard]] bool contains(const T* item) const
    {
        for (T* each : items_)
            if (each == item) return true;
        return false;
    }
    [[nodiscard]] iterator begin() const { return items_.begin(); }
    [[nodiscard]] iterator end() const { return items_.end(); }
    /// A plain copy of the pointers, for iterating while the list may change.
    [[nodiscard]] std::vector<T*> snapshot() const { return items_; }

private:
    void retainAll()
    {
        for (T* item : items_) item->retain();
    }
    std::vector<T*> items_;
};

/// Two-phase creation: allocate without throwing, run init(args...), then hand the object to deferred
/// release; when init fails the object is deleted and null returned.
template <class T, class... Args>
T* create(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (object != nullptr && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    if (object != nullptr) object->release(); // the creator's only reference: deletes it
    return nullptr;
}

} // namespace anvil
