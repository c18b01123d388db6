// The header and footer switches of the settings file and of the preferences reach the
// printed page through the main window's print command.
#include "dialogs/Tprefs.h"
#include "tests/printing/PrintTestSupport.h"
#include "tests/support/FormTest.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace nib::test {
namespace {

class ShellPrintTest : public FormTest {
protected:
    // Prints the active document to a PDF file through "&Imprimer"; its only page's text.
    QString printedPage(const QString& name) {
        const QString out = temp.path(name);
        prompter().then(Answer::file_(out));
        form->Imprimer1->trigger();
        const QStringList pages = pdfPages(out);
        return pages.size() == 1 ? pages[0] : QStringLiteral("<%1 pages>").arg(pages.size());
    }
};

TEST_F(ShellPrintTest, HeaderAndFooterFollowTheSettingsAndTheConfirmedPreferences) {
    if (printerInstalled()) GTEST_SKIP() << "a printer is installed: printing would reach it";
    temp.write(QStringLiteral("nib.ini"), "[page]\nhead=1\nfoot=0\n");
    TForm1& f = start();
    f.RichPrinter1->ShowProgress = false;
    f.activeEditor()->insertPlainText(QStringLiteral("Corps du texte"));
    const QString caption = f.PageControl1->activeCaption();

    // Header on: date, time and title; footer off.
    QString page = printedPage(QStringLiteral("avec-en-tete.pdf"));
    EXPECT_TRUE(page.contains(caption)) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Corps du texte"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Page 1"))) << page.toStdString();

    // The preferences swap them.
    QTimer::singleShot(0, [&f] {
        f.prefs->CheckBox1->setChecked(false);
        f.prefs->CheckBox2->setChecked(true);
        f.prefs->BitBtn1->click();
    });
    f.Prfrences1Click();
    page = printedPage(QStringLiteral("avec-pied.pdf"));
    EXPECT_FALSE(page.contains(caption)) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Page 1"))) << page.toStdString();
}

} // namespace
} // namespace nib::test
