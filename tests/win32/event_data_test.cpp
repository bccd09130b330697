// The stand-in for the target's event data on Windows: the word kept beside a named event,
// which the keypad driver's stand-in writes and the system reads (and the system writes for
// the power-off handler), whoever of them creates the event first. The system has no call
// for the last error; the platform's own record of it serves.
#include "DriverEvent.h"
#include "LastError.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using testing_support::DriverEvent;

TEST(EventData, TheDriversWordReachesTheSystemThroughTheEventItCreated) {
    DriverEvent keypad(u"TrelvaneTest.keypad", false);
    ASSERT_TRUE(keypad.created());
    HANDLE hEvent = ::CreateEventW(NULL, FALSE, FALSE, u"TrelvaneTest.keypad");
    ASSERT_NE(hEvent, nullptr);
    EXPECT_EQ(platform::last_error(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(::GetEventData(hEvent), 0u) << "a new event's word is 0";

    keypad.set_data(0x800000C6);
    keypad.set();
    EXPECT_EQ(::WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(::GetEventData(hEvent), 0x800000C6u);
    ::CloseHandle(hEvent);
}

TEST(EventData, TheSystemsWordReachesAHandlerThatOpensTheEventLater) {
    HANDLE hEvent = ::CreateEventW(NULL, TRUE, FALSE, u"TrelvaneTest.power");
    ASSERT_NE(hEvent, nullptr);
    EXPECT_EQ(platform::last_error(), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(::SetEventData(hEvent, 1));
    ASSERT_TRUE(::EventModify(hEvent, EVENT_SET));

    DriverEvent handler(u"TrelvaneTest.power", true);
    ASSERT_TRUE(handler.created());
    EXPECT_EQ(handler.data(), 1u);
    handler.set_data(0x12345678);
    EXPECT_EQ(::GetEventData(hEvent), 0x12345678u);
    ASSERT_TRUE(::EventModify(hEvent, EVENT_RESET));
    EXPECT_EQ(::WaitForSingleObject(hEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ::CloseHandle(hEvent);
}

TEST(EventData, AnUnnamedEventKeepsItsWordInTheProcess) {
    HANDLE hEvent = ::CreateEventW(NULL, FALSE, FALSE, NULL);
    ASSERT_NE(hEvent, nullptr);
    ASSERT_TRUE(::SetEventData(hEvent, 5));
    EXPECT_EQ(::GetEventData(hEvent), 5u);
    ::CloseHandle(hEvent);
}

TEST(EventData, WhatIsNotAnEventOfTheProcessIsRefused) {
    HANDLE nothing = reinterpret_cast<HANDLE>(0x00004711);
    EXPECT_EQ(::GetEventData(nothing), 0u);
    EXPECT_EQ(platform::last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(::SetEventData(nothing, 1));
    EXPECT_EQ(platform::last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HANDLE hEvent = ::CreateEventW(NULL, FALSE, FALSE, NULL);
    EXPECT_FALSE(::EventModify(hEvent, 7)) << "only EVENT_SET and EVENT_RESET";
    EXPECT_EQ(platform::last_error(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ::CloseHandle(hEvent);
}

} // namespace
