#include "platform/rtl/HostPath.h"

#include <gtest/gtest.h>

TEST(HostPath, ThinMappingUntilAMapperIsInstalled)
{
    EXPECT_EQ(HostPathOf("Z:\\tmp\\a.txt"), "/tmp/a.txt");
    SetHostPathMapper([](const std::string& p) { return "/machine/" + p; });
    EXPECT_EQ(HostPathOf("C:\\x"), "/machine/C:\\x");
    SetHostPathMapper(nullptr);
    EXPECT_EQ(HostPathOf("relative\\name"), "relative/name");
}
