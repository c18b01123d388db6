#pragma once
// A main window offscreen, with helpers for the document commands.

#include "platform/HandlerGuard.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace nib::test {

// A disk that takes no file larger than a few bytes while it lives: writes past the limit
// fail as on a full disk, for root too (file permissions would not stop root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing us
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

class DocumentsTest : public FormTest {
protected:
    TForm1& f() { return *form; }
    int pages() { return f().PageControl1->pageCount(); }
    QString caption(int i) { return f().PageControl1->caption(i); }
    QString activeCaption() { return f().PageControl1->activeCaption(); }
    QString activeHint() { return f().activePage()->hint(); }
    TRichEdit98& editor() { return *f().activeEditor(); }
    // Types text as key presses; QTest maps only ASCII to keys, so other characters are
    // sent as key events carrying their text, and "\n" as Return.
    static void typeInto(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(widget, Qt::Key_Return);
            else if (c.unicode() < 0x80)
                QTest::keyClick(widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    void type(const QString& text) {
        typeInto(&editor(), text);
        processEvents();
    }
    // Runs a command as the menus do: an error ends it in the error box.
    template <class F> void run(F&& command) {
        guarded(std::forward<F>(command));
        processEvents();
    }
    // "Ouvrir" on path; answers already queued are for the questions after the dialog.
    void open(const QString& path) {
        prompter().answers.push_front(Answer::file_(path));
        run([&] { f().Ouvrir1Click(); });
    }
    // Starts with an empty workspace.
    TForm1& startEmpty() {
        start();
        f().PageControl1->removePage(f().activePage());
        f().UpdateCommandStates();
        return f();
    }
    // A new untitled document holding text.
    void newDocument(const QString& text) {
        f().Nouveau1Click();
        type(text);
    }
    static Answer yes() { return Answer::button_(ButtonYes); }
    static Answer no() { return Answer::button_(ButtonNo); }
    static Answer cancel() { return Answer::button_(ButtonCancel); }
    static Answer ok() { return Answer::button_(ButtonOk); }
};

} // namespace nib::test
