// The desktop Java bridge: every call recorded in order and answered as if the method existed.
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

namespace anvil {
namespace {

TEST(JavaBridge, RecordsEachCallAndAnswersTrue)
{
    JavaBridge java;
    EXPECT_TRUE(java.callStaticVoidMethod("org/klonkwerk/AppActivity", "requestStoragePermission", "()V"));
    EXPECT_TRUE(java.callStaticVoidMethod("org/klonkwerk/AppActivity", "share", "(Ljava/lang/String;)V"));
    ASSERT_EQ(java.calls().size(), 2u);
    EXPECT_EQ(java.calls()[0].className, "org/klonkwerk/AppActivity");
    EXPECT_EQ(java.calls()[0].method, "requestStoragePermission");
    EXPECT_EQ(java.calls()[0].signature, "()V");
    EXPECT_EQ(java.calls()[1].method, "share");
    EXPECT_EQ(java.calls()[1].signature, "(Ljava/lang/String;)V");
}

} // namespace
} // namespace anvil
