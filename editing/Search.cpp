#include "editing/Search.h"

#include "richedit/TRichEdit98.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace nib {

namespace {

// The first match at or after from, as a selection of the search text's length; a
// null cursor when there is none.
QTextCursor findFrom(const QTextDocument& document, const SearchRequest& request, int from) {
    if (request.text.isEmpty()) return {};
    QTextDocument::FindFlags flags;
    if (request.wholeWord) flags |= QTextDocument::FindWholeWords;
    if (request.matchCase) flags |= QTextDocument::FindCaseSensitively;
    const QTextCursor found = document.find(request.text, from, flags);
    if (found.isNull()) return {};
    QTextCursor match(found);
    match.setPosition(found.selectionStart());
    match.setPosition(found.selectionStart() + static_cast<int>(request.text.size()),
                      QTextCursor::KeepAnchor);
    return match;
}

} // namespace

bool searchForward(TRichEdit98& editor, const SearchRequest& request) {
    const QTextCursor match =
        findFrom(*editor.document(), request, editor.selStart() + editor.selLength());
    if (match.isNull()) {
        editor.setSelStart(0);
        return false;
    }
    editor.select(match.selectionStart(), match.selectionEnd() - match.selectionStart());
    return true;
}

int replaceMatches(TRichEdit98& editor, const SearchRequest& request, const QString& replacement,
                   bool all, const std::function<bool()>& keepGoing, bool* failed) {
    // The walk uses a cursor of its own inside one edit block: the document is laid out
    // once at the end instead of after every replacement, which on a long document would
    // cost a pass over all the following paragraphs each time. The whole replace is
    // therefore one undo step. The editor's selection is set once, where the walk ended.
    const QPointer<TRichEdit98> alive(&editor);
    QTextDocument* document = editor.document();
    QTextCursor at = editor.textCursor();
    QTextCursor block(document);
    block.beginEditBlock();
    int replaced = 0;
    bool searchFailed = false;
    for (;;) {
        if (at.selectedText() != request.text) {
            const QTextCursor match = findFrom(*document, request, at.selectionEnd());
            if (match.isNull()) {
                searchFailed = true;
                at.setPosition(0); // caret at the top, nothing selected
            } else {
                at = match;
            }
        }
        if (!at.hasSelection()) break;
        at.insertText(replacement);
        ++replaced;
        if (!all || (keepGoing && !keepGoing())) break;
    }
    block.endEditBlock();
    if (alive) editor.setTextCursor(at);
    if (failed) *failed = searchFailed;
    return replaced;
}

} // namespace nib
