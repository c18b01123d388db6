#pragma once
// The forward search and the replace loop shared by the find and replace dialogs.

#include <QString>

#include <functional>

namespace nib {

class TRichEdit98;

struct SearchRequest {
    QString text;
    bool wholeWord = false;
    bool matchCase = false;
};

// Searches from the end of the selection toward the end of the text (whatever the
// direction shown in the dialog). A match is selected; without one the caret goes to
// the top of the document, nothing selected, and false is returned.
bool searchForward(TRichEdit98& editor, const SearchRequest& request);

// One replacement, or all of them: a selection that is not exactly the search text is
// first moved to the next match; each replacement leaves the caret after the inserted
// text, so inserted text is never searched again. keepGoing is asked between
// replacements of a replace-all and ends it when false; the editor may be gone by then.
// The replacements made are one undo step. Returns how many were made; *failed tells
// whether the loop ended on a failed search (caret then at the top).
int replaceMatches(TRichEdit98& editor, const SearchRequest& request, const QString& replacement,
                   bool all, const std::function<bool()>& keepGoing, bool* failed = nullptr);

} // namespace nib
