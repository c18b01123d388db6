#include "tests/support/FormTest.h"

#include "app/SettingsLocation.h"

namespace nib::test {

void FormTest::SetUp() {
    GuiTest::SetUp();
    // Never the real nib.ini beside the test programs.
    setSettingsFilePath(temp.path(QStringLiteral("nib.ini")));
}

void FormTest::TearDown() {
    form.reset();
    setSettingsFilePath({});
    GuiTest::TearDown();
}

TForm1& FormTest::start(const QStringList& arguments) {
    form = std::make_unique<TForm1>(arguments);
    form->show();
    processEvents();
    return *form;
}

} // namespace nib::test
