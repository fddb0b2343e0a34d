// Reference counting and the per-frame release pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace anvil {

Ref::~Ref() = default;

Ref* Ref::autorelease()
{
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance()
{
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object)
{
    objects_.push_back(object);
    ++added_;
}

void ReleasePool::drain()
{
    if (draining_) return; // a release that drains again: the drain under way releases the rest
    draining_ = true;
    while (!objects_.empty()) {
        batch_.swap(objects_);
        for (Ref* object : batch_) object->release();
        batch_.clear();
    }
    draining_ = false;
}

bool ReleasePool::contains(const Ref* object) const
{
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace anvil
