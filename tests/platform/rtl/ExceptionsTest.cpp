/*
 * Checks the list-index message text, that Abort throws an EAbort catchable as Exception, and that
 * TPersistent::Assign between two base instances raises EConvertError naming both classes.
 */
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, ListIndexMessageAndSilentAbort)
{
    EXPECT_EQ(EListError::IndexOutOfBounds(-1).Message(), "List index out of bounds (-1)");
    try {
        Abort();
        // Reached only if Abort returns instead of throwing.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_NE(dynamic_cast<const EAbort*>(&e), nullptr);
    }
}

#include "platform/rtl/Persistent.h"

TEST(Persistent, AssignBetweenUnrelatedClassesRaisesWithBothNames)
{
    TPersistent a;
    TPersistent b;
    try {
        a.Assign(&b);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TPersistent");
    }
}
