#pragma once
// A shown main window with one document whose text the test chooses.

#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"
#include "workspace/TPageControl.h"

#include <QTextCursor>
#include <QTextDocument>

namespace nib::test {

class EditingTest : public FormTest {
protected:
    // The active document, holding text, caret at the start.
    TRichEdit98& document(const QString& text = {}) {
        TForm1& f = form ? *form : start();
        if (!f.activeEditor()) f.Nouveau1Click();
        TRichEdit98& e = *f.activeEditor();
        e.setPlainText(text);
        e.setSelStart(0);
        processEvents();
        return e;
    }
    TRichEdit98& newDocument(const QString& text) {
        form->Nouveau1Click();
        return document(text);
    }
    // The character format of the character at position.
    static QTextCharFormat formatAt(const TRichEdit98& e, int position) {
        QTextCursor c(e.document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    static bool boldAt(const TRichEdit98& e, int position) {
        return formatAt(e, position).fontWeight() >= QFont::DemiBold;
    }
};

} // namespace nib::test
