#include "tests/support/FormTest.h"

namespace nib::test {

void FormTest::SetUp() { GuiTest::SetUp(); }

void FormTest::TearDown() {
    form.reset();
    GuiTest::TearDown();
}

TForm1& FormTest::start(const QStringList& arguments) {
    form = std::make_unique<TForm1>(arguments);
    form->show();
    processEvents();
    return *form;
}

} // namespace nib::test
