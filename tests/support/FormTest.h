#pragma once
// A real main window, offscreen, shown as at program start.

#include "app/TForm1.h"
#include "tests/support/GuiTest.h"

namespace nib::test {

class FormTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes and shows the window with these program arguments.
    TForm1& start(const QStringList& arguments = {});

    std::unique_ptr<TForm1> form;
};

} // namespace nib::test
