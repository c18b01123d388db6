// The shell's windows through the real main window: preferences confirmed or cancelled,
// the mail link handed to the desktop, help and about, the tray's way back, the end of
// the desktop session and a file handed over by a second start.
#include "dialogs/HelpWindow.h"
#include "dialogs/TAboutBox.h"
#include "dialogs/Tmailer.h"
#include "dialogs/Tprefs.h"
#include "platform/UpDown.h"
#include "printing/TRichPrinter.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace nib::test {
namespace {

// Receives the links the program hands to the desktop, instead of a mail program.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object for the mailto scheme, so a mailto link the program opens through
    // QDesktopServices calls open() here instead of starting a mail program. The handler is named
    // by a string, so open must stay a slot with this name and a QUrl argument.
    LinkCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    // Unregistering on destruction keeps a later test from reaching a destroyed catcher. Each mail
    // test builds its own catcher on the stack before start().
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    // Every link received, in arrival order; the tests expect exactly one per confirmed mail and
    // none otherwise.
    QList<QUrl> links;
public slots:
    void open(const QUrl& url) { links << url; }
};

// Acts on the next modal dialog once it is up, as the user would.
template <class Dialog> void whenModal(std::function<void(Dialog&)> act) {
    // The timer lives on the heap without a parent because it must keep firing after whenModal
    // returns, inside the nested event loop of the dialog's exec(). It polls every 10 ms.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // activeModalWidget is null until a modal dialog is up, and qobject_cast yields null for
        // any other dialog type, so the poll waits until a Dialog of this type appears.
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            // Stopping first means act runs only once, even if it spins the event loop.
            // deleteLater rather than delete keeps the lambda, and the act it captured, alive
            // while act runs.
            timer->deleteLater();
            act(*d);
        }
    });
    // Must be armed before the call that opens the dialog, since that call blocks in exec() until
    // act closes the dialog.
    timer->start();
}

class ShellWindowsTest : public FormTest {
protected:
    // processEvents lets the editor's reactions to the keys, such as the page caption, settle
    // before a test checks them.
    void type(const QString& text) {
        QTest::keyClicks(form->activeEditor(), text);
        processEvents();
    }
};

// With CheckBox1 checked and the footer switch left as loaded, the printer gets the date, time and
// title header and an empty footer. The title, tray and link detection settings reach the window
// and the open editor as soon as OK is clicked.
TEST_F(ShellWindowsTest, ConfirmedPreferencesApplyAtOnce) {
    TForm1& f = start();
    whenModal<Tprefs>([](Tprefs& p) {
        p.CheckBox1->setChecked(true);
        p.titre->setText(QStringLiteral("Carnet"));
        p.mtray->setChecked(true);
        p.aurl->setChecked(false);
        p.BitBtn1->click();
    });
    // Returns only after the whenModal callback has clicked OK, so the checks below see the
    // applied settings.
    f.Prfrences1Click();
    EXPECT_EQ(f.RichPrinter1->Header, QStringLiteral("{$DATE} - {$TIME}|{$TITLE}"));
    EXPECT_TRUE(f.RichPrinter1->Footer.isEmpty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Carnet"));
    EXPECT_EQ(f.Panel1->text(), QStringLiteral("Carnet"));
    EXPECT_TRUE(f.minimiseToTray);
    EXPECT_FALSE(f.AutoURL1->isChecked());
    EXPECT_FALSE(f.activeEditor()->autoUrlDetect());
}

TEST_F(ShellWindowsTest, ConfirmedPreferencesLeaveTheDocumentUnmodified) {
    TForm1& f = start();
    whenModal<Tprefs>([](Tprefs& p) { p.BitBtn1->click(); });
    f.Prfrences1Click();
    // Lets any queued reaction to the applied settings reach the editor before the test checks the
    // modified flag, the unstarred "sans titre1" caption and the disabled save button.
    processEvents();
    EXPECT_FALSE(f.activeEditor()->modified());
    EXPECT_EQ(f.PageControl1->activeCaption(), QStringLiteral("sans titre1"));
    EXPECT_FALSE(f.saveButton->isEnabled());
}

// An emptied title leaves the window's "Nib" in place, while the dialog's field stays empty: the
// field is not refilled from the current title.
TEST_F(ShellWindowsTest, ConfirmingAnEmptyTitleKeepsTheCurrentOne) {
    TForm1& f = start();
    whenModal<Tprefs>([](Tprefs& p) {
        p.titre->clear();
        p.BitBtn1->click();
    });
    f.Prfrences1Click();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nib"));
    EXPECT_EQ(f.prefs->titre->text(), QString());
}

// BitBtn2 cancels, so the footer, the title and the open editor's font stay as they were. Yet the
// sample font and size picked before cancelling are what a page created by Nouveau1Click gets.
TEST_F(ShellWindowsTest, CancelledPreferencesApplyNothingButServeNewDocuments) {
    TForm1& f = start();
    TRichEdit98* open = f.activeEditor();
    const QFont before = open->document()->defaultFont();
    whenModal<Tprefs>([](Tprefs& p) {
        QFont bigger(QStringLiteral("Courier New"));
        p.setSampleFont(bigger);
        p.setFontSize(20);
        p.CheckBox2->setChecked(true);
        p.titre->setText(QStringLiteral("Autre"));
        p.BitBtn2->click();
    });
    f.Prfrences1Click();
    EXPECT_TRUE(f.RichPrinter1->Footer.isEmpty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nib"));
    EXPECT_EQ(open->document()->defaultFont(), before);

    f.Nouveau1Click();
    const QFont next = f.activeEditor()->document()->defaultFont();
    EXPECT_EQ(next.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(next.pointSize(), 20);
}

// Worked link: the subject "Q&R #2" is percent-encoded as Q%26R%20%232, and the untouched Edit2
// gives an empty cc. The body "abc" ends with %0A%0D, a line feed followed by a carriage return.
TEST_F(ShellWindowsTest, MailHandsTheDocumentToTheDesktopAsOneLink) {
    LinkCatcher catcher;
    TForm1& f = start();
    type(QStringLiteral("abc"));
    whenModal<Tmailer>([](Tmailer& m) {
        m.Edit1->setText(QStringLiteral("ami@exemple.fr"));
        m.Edit3->setText(QStringLiteral("Q&R #2"));
        m.BitBtn1->click();
    });
    f.Envoyer1Click();
    ASSERT_EQ(catcher.links.size(), 1);
    EXPECT_EQ(catcher.links[0].toEncoded(),
              "mailto:ami@exemple.fr?Subject=Q%26R%20%232&cc=&body=abc%0A%0D");
}

// Sixty short words make one paragraph long enough to wrap. The body must hold one %0A%0D per
// displayed line, as statusLineCount reports them.
TEST_F(ShellWindowsTest, MailBodyBreaksWhereTheDisplayWrapsTheParagraph) {
    LinkCatcher catcher;
    TForm1& f = start();
    TRichEdit98* editor = f.activeEditor();
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("mot%1").arg(i);
    editor->setPlainText(words.join(QLatin1Char(' ')));
    processEvents();
    const int displayed = editor->statusLineCount();
    ASSERT_GT(displayed, 1) << "the paragraph should wrap in a window this wide";
    whenModal<Tmailer>([](Tmailer& m) { m.BitBtn1->click(); });
    f.Envoyer1Click();
    ASSERT_EQ(catcher.links.size(), 1);
    // Splitting on '=' and taking the last part isolates the body, since these words and their %20
    // separators hold no '='.
    const QByteArray body = catcher.links[0].toEncoded().split('=').last();
    EXPECT_EQ(body.count("%0A%0D"), displayed);
    EXPECT_TRUE(body.startsWith("mot0%20mot1%20")) << body.constData();
}

TEST_F(ShellWindowsTest, MailOfAnEmptyDocumentEndsWithAnEmptyBody) {
    LinkCatcher catcher;
    TForm1& f = start();
    whenModal<Tmailer>([](Tmailer& m) { m.BitBtn1->click(); });
    f.Envoyer1Click();
    ASSERT_EQ(catcher.links.size(), 1);
    EXPECT_TRUE(catcher.links[0].toEncoded().endsWith("&body="));
}

// The first call is cancelled with BitBtn2. After the only page is removed, no whenModal is armed,
// so if the second call opened a dialog it would block the test instead of returning.
TEST_F(ShellWindowsTest, CancelledMailOrNoDocumentOpensNothing) {
    LinkCatcher catcher;
    TForm1& f = start();
    whenModal<Tmailer>([](Tmailer& m) { m.BitBtn2->click(); });
    f.Envoyer1Click();
    f.PageControl1->removePage(f.PageControl1->page(0));
    f.Envoyer1Click(); // no document: no dialog either
    EXPECT_TRUE(catcher.links.isEmpty());
}

// The help window is a child of the form, so findChild finds it. It opens at the idh_110 fragment,
// and a second Aide1Click reuses it rather than adding another.
TEST_F(ShellWindowsTest, HelpOpensAtItsEntryTopic) {
    TForm1& f = start();
    f.Aide1Click();
    auto* help = f.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("idh_110"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Aide de Nib")));
    f.Aide1Click(); // the same window again
    EXPECT_EQ(f.findChildren<HelpWindow*>().size(), 1);
}

TEST_F(ShellWindowsTest, AboutBoxShowsVersionAndAddressesAndCloses) {
    TForm1& f = start();
    bool shown = false;
    // The checks run inside the callback because the box is gone by the time Infos1Click returns.
    // Their result leaves through shown, and SpeedButton3 closes the box.
    whenModal<TAboutBox>([&shown](TAboutBox& a) {
        shown = a.ProductName->text() == QLatin1String("Nib") &&
                a.Panel3->text().contains(TAboutBox::version()) &&
                a.SpeedButton1->text().contains(QLatin1Char('@')) &&
                a.SpeedButton2->text().startsWith(QLatin1String("https://"));
        a.SpeedButton3->click();
    });
    f.Infos1Click();
    EXPECT_TRUE(shown);
}

// Once WMQueryEndSession has run, closing a modified page asks the prompter nothing and writes no
// nib.ini to the test folder.
TEST_F(ShellWindowsTest, EndOfSessionClosesWithoutQuestionsAndWritesNothing) {
    TForm1& f = start();
    type(QStringLiteral("modifie")); // key clicks take plain ASCII only
    // The star shows the page is modified, so the quiet close below is not just the no-changes
    // case.
    ASSERT_TRUE(f.PageControl1->activeCaption().endsWith(QLatin1Char('*')));
    f.WMQueryEndSession();
    f.close();
    processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(prompter().asked.empty());
    EXPECT_FALSE(QFile::exists(temp.path(QStringLiteral("nib.ini"))));
}

// Double-clicking the tray icon shows the hidden window again without opening another page or
// leaving restoreMark set.
TEST_F(ShellWindowsTest, ComingBackFromTheTrayRedoesNoStartUpWork) {
    TForm1& f = start();
    f.hide();
    processEvents();
    f.CoolTrayIcon1DblClick();
    processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.PageControl1->pageCount(), 1);
    EXPECT_FALSE(f.restoreMark);
}

TEST_F(ShellWindowsTest, AHandOffOpensTheFileAndBringsTheWindowBack) {
    const QString path = temp.write(QStringLiteral("remis.txt"), "contenu");
    TForm1& f = start();
    f.showMinimized();
    processEvents();
    // The handed-over file opens as a second page captioned with its file name, and the minimized
    // window is restored.
    f.ReceiveHandOff(path);
    processEvents();
    EXPECT_FALSE(f.isMinimized());
    EXPECT_EQ(f.PageControl1->pageCount(), 2);
    EXPECT_EQ(f.PageControl1->activeCaption(), QStringLiteral("remis.txt"));

    f.ReceiveHandOff(QString()); // a second start without a file opens nothing
    EXPECT_EQ(f.PageControl1->pageCount(), 2);
    // The empty path is not recorded among the recent files either.
    EXPECT_TRUE(f.recentFiles().indexOf(QString()) < 0);
}

} // namespace
} // namespace nib::test

#include "shell_windows_test.moc"
