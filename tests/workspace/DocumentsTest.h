#pragma once
// A main window offscreen, with helpers for the document commands.

#include "platform/HandlerGuard.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QTest>

namespace nib::test {

class DocumentsTest : public FormTest {
protected:
    TForm1& f() { return *form; }
    int pages() { return f().PageControl1->pageCount(); }
    QString caption(int i) { return f().PageControl1->caption(i); }
    QString activeCaption() { return f().PageControl1->activeCaption(); }
    QString activeHint() { return f().activePage()->hint(); }
    TRichEdit98& editor() { return *f().activeEditor(); }
    void type(const QString& text) {
        QTest::keyClicks(&editor(), text);
        processEvents();
    }
    // Runs a command as the menus do: an error ends it in the error box.
    template <class F> void run(F&& command) {
        guarded(std::forward<F>(command));
        processEvents();
    }
    void open(const QString& path) {
        prompter().then(Answer::file_(path));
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
