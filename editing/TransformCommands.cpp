#include "editing/TransformCommands.h"

#include "richedit/TRichEdit98.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace nib {

void transformSelection(TRichEdit98& editor, const std::function<QString(const QString&)>& f) {
    QTextCursor selection = editor.textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QString before = selection.selectedText();
    const QString after = f(before);
    if (after.size() != before.size()) {
        // Not a one-for-one change: the plain replacement is all that can be done.
        editor.replaceSelection(after);
        return;
    }
    // The runs to rewrite are collected first: rewriting merges and splits fragments.
    struct Run {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    QTextDocument* document = editor.document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            // Pictures and text the transformation leaves alone stay as they are.
            if (from < to &&
                after.mid(from - start, to - from) != before.mid(from - start, to - from))
                runs.push_back({from, to, fragment.charFormat()});
        }
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const Run& r : runs) {
        cursor.setPosition(r.from);
        cursor.setPosition(r.to, QTextCursor::KeepAnchor);
        cursor.insertText(after.mid(r.from - start, r.to - r.from), r.format);
    }
    cursor.endEditBlock();
    editor.setSelStart(end);
}

} // namespace nib
