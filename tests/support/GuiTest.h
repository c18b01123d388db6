#pragma once
// Fixtures for tests of real widgets, offscreen.

#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

class QApplication;

namespace nib::test {

// The process's QApplication, made on first use.
QApplication& application();
void destroyApplication();

// Any test that needs widgets: the application exists and a scripted prompter is
// installed for the test's duration.
class GuiTest : public ::testing::Test {
protected:
    // Made before the fixture's own members, so a fixture may hold widgets.
    GuiTest() { application(); }
    void SetUp() override;
    void TearDown() override;
    ScriptedPrompter& prompter() { return *prompter_; }
    // Runs pending events (layout, deferred signals).
    static void processEvents();

    TempDir temp;

private:
    ScriptedPrompter* prompter_ = nullptr;
    std::unique_ptr<Prompter> previous_;
};

} // namespace nib::test
