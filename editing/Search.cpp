#include "editing/Search.h"

#include "richedit/TRichEdit98.h"

#include <QTextCursor>
#include <QTextDocument>

namespace nib {

bool searchForward(TRichEdit98& editor, const SearchRequest& request) {
    const int start = editor.selStart() + editor.selLength();
    QTextDocument::FindFlags flags;
    if (request.wholeWord) flags |= QTextDocument::FindWholeWords;
    if (request.matchCase) flags |= QTextDocument::FindCaseSensitively;
    const QTextCursor match = request.text.isEmpty()
                                  ? QTextCursor()
                                  : editor.document()->find(request.text, start, flags);
    if (match.isNull()) {
        editor.setSelStart(0);
        return false;
    }
    editor.select(match.selectionStart(), static_cast<int>(request.text.size()));
    return true;
}

int replaceMatches(TRichEdit98& editor, const SearchRequest& request, const QString& replacement,
                   bool all, const std::function<bool()>& keepGoing, bool* failed) {
    int replaced = 0;
    bool searchFailed = false;
    for (;;) {
        if (editor.selText() != request.text && !searchForward(editor, request))
            searchFailed = true;
        if (editor.selLength() == 0) break;
        editor.replaceSelection(replacement);
        ++replaced;
        if (!all || (keepGoing && !keepGoing())) break;
    }
    if (failed) *failed = searchFailed;
    return replaced;
}

} // namespace nib
