#include "tests/support/HeldByChild.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Mutex.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr const char* kName = "Velmorin32_1perDrive";

// CreateMutexA's handle and last error, the handle closed again.
DWORD ErrorOfCreating(const char* name)
{
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    const DWORD error = GetLastError();
    EXPECT_NE(mutex, 0u);
    CloseHandle(mutex);
    return error;
}

} // namespace

TEST(Mutex, AnotherProcessSeesTheMutexUntilItsHolderDies)
{
    TTemporaryMachine machine;
    THeldByChild holder([] { CreateMutexA(nullptr, FALSE, kName); });
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_ALREADY_EXISTS);
    const HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kName);
    EXPECT_NE(opened, 0u);
    CloseHandle(opened);
    EXPECT_EQ(ErrorOfCreating("velmorin32_1perdrive"), ERROR_SUCCESS) << "names keep their case";
    holder.Kill();
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kName), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS);
}

TEST(Mutex, HandlesOfOneProcessShareTheMutex)
{
    TTemporaryMachine machine;
    const HANDLE first = CreateMutexA(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    const HANDLE second = CreateMutexA(nullptr, FALSE, kName);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "the owner takes it again";
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(first);
    CloseHandle(second);
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS) << "the last handle closed, the mutex is gone";
}

TEST(Mutex, ANameBelongsToItsMachine)
{
    HANDLE first = 0;
    {
        TTemporaryMachine one;
        first = CreateMutexA(nullptr, FALSE, kName);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
    TTemporaryMachine other;
    EXPECT_EQ(ErrorOfCreating(kName), ERROR_SUCCESS) << "a handle kept on another machine";
    CloseHandle(first);
}

TEST(Mutex, OwnershipPassesBetweenThreadsAndProcesses)
{
    TTemporaryMachine machine;
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, "Owned");
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD otherThread = 0;
    std::thread([&] { otherThread = WaitForSingleObject(mutex, 20); }).join();
    EXPECT_EQ(otherThread, WAIT_TIMEOUT);
    std::thread([&] { otherThread = ReleaseMutex(mutex); }).join();
    EXPECT_FALSE(otherThread) << "only the owner releases";
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);

    THeldByChild owner([] { CreateMutexA(nullptr, TRUE, "Owned elsewhere"); });
    const HANDLE waiting = CreateMutexA(nullptr, TRUE, "Owned elsewhere");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(waiting, 30), WAIT_TIMEOUT);
    owner.Kill();
    EXPECT_EQ(WaitForSingleObject(waiting, INFINITE), WAIT_OBJECT_0) << "a dead owner frees it";
    EXPECT_TRUE(ReleaseMutex(waiting));
    CloseHandle(waiting);
}

TEST(Mutex, NamesAndErrors)
{
    TTemporaryMachine machine;
    const HANDLE unnamed = CreateMutexA(nullptr, FALSE, nullptr);
    EXPECT_NE(unnamed, 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(ErrorOfCreating(""), ERROR_SUCCESS) << "an empty name is a mutex of its own";
    EXPECT_EQ(ErrorOfCreating("Global\\A/B:C*%"), ERROR_SUCCESS);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, std::string(MAX_PATH + 1, 'x').c_str()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(ReleaseMutex(12345));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(unnamed);
}
