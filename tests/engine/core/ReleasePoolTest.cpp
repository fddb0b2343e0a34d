// The release pool: what it lets go at the end of a frame, including what letting go hands it.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace anvil {
namespace {

/// Notes its deletion and, as it goes, hands the pool an object it owned.
struct Handing : Ref {
    bool* gone = nullptr;
    Ref* owned = nullptr;
    ~Handing() override
    {
        *gone = true;
        if (owned != nullptr) owned->autorelease();
    }
};

TEST(ReleasePoolTest, ObjectsHandedOverWhileDrainingGoInTheSameDrainFrameAfterFrame)
{
    ReleasePool& pool = ReleasePool::instance();
    pool.drain();
    for (int frame = 0; frame < 3; ++frame) {
        bool firstGone = false;
        bool handedGone = false;
        auto* handed = new Handing;
        handed->gone = &handedGone;
        auto* first = new Handing;
        first->gone = &firstGone;
        first->owned = handed;
        first->autorelease();
        EXPECT_TRUE(pool.contains(first));

        pool.drain();
        EXPECT_TRUE(firstGone) << frame;
        EXPECT_TRUE(handedGone) << frame;
        EXPECT_EQ(pool.size(), 0u) << frame;
    }
}

} // namespace
} // namespace anvil
