#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, ListIndexMessageAndSilentAbort)
{
    EXPECT_EQ(EListError::IndexOutOfBounds(-1).Message(), "List index out of bounds (-1)");
    try {
        Abort();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_NE(dynamic_cast<const EAbort*>(&e), nullptr);
    }
}
