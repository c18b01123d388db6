/*
 * Holds one QApplication for the whole process, made on first use and deleted only by
 * destroyApplication. Around each test, a scripted prompter is swapped in and the previous one
 * restored afterwards; queued answers left unused fail the test.
 */
#include "tests/support/GuiTest.h"

#include <QApplication>

namespace nib::test {

namespace {
QApplication* app = nullptr;
int argc = 1;
char name[] = "nib-tests";
char* argv[] = {name, nullptr};
} // namespace

QApplication& application() {
    if (!app) {
        // argc and argv live in static storage because QApplication keeps using them for its whole
        // lifetime.
        app = new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Nib"));
    }
    return *app;
}

void destroyApplication() {
    delete app;
    app = nullptr;
}

void GuiTest::SetUp() {
    application();
    auto scripted = std::make_unique<ScriptedPrompter>();
    prompter_ = scripted.get();
    previous_ = installPrompter(std::move(scripted));
}

void GuiTest::TearDown() {
    EXPECT_TRUE(prompter_->answers.empty()) << "scripted answers left unused";
    installPrompter(std::move(previous_));
    prompter_ = nullptr;
}

void GuiTest::processEvents() {
    QApplication::processEvents();
}

} // namespace nib::test
