#include "tests/support/FormTest.h"

#include "app/SettingsLocation.h"
#include "workspace/RecoveryFolder.h"

namespace nib::test {

void FormTest::SetUp() {
    GuiTest::SetUp();
    // Never the real nib.ini beside the test programs.
    setSettingsFilePath(temp.path(QStringLiteral("nib.ini")));
    // Nor the user's recovery folder: a window a test lets go leaves its copies behind.
    setRecoveryRoot(temp.path(QStringLiteral("state/nib/recovery")));
}

void FormTest::TearDown() {
    form.reset();
    setSettingsFilePath({});
    setRecoveryRoot({});
    GuiTest::TearDown();
}

TForm1& FormTest::start(const QStringList& arguments) {
    form = std::make_unique<TForm1>(arguments);
    form->show();
    processEvents();
    return *form;
}

} // namespace nib::test
