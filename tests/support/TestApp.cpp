/*
 * Runs the test's body during start-up; returning FALSE then skips the message loop.
 */
#include "TestApp.h"

namespace testing_support {

namespace {

TestApp theTestApp;

} // namespace

BOOL TestApp::InitInstance() {
    if (body)
        body(*this);
    return FALSE;
}

TestApp& test_app() {
    return theTestApp;
}

} // namespace testing_support
