/*
 * Applies an editor's fixed settings and its font and colour defaults. SetupEditor does both and
 * then clears the modified flag, while ApplyEditorDefaults and UseControlDefaults switch between
 * the user's defaults and the control's own look.
 */
#include "workspace/EditorSetup.h"

#include "richedit/PageColors.h"
#include "richedit/TRichEdit98.h"

#include <QPalette>
#include <QStyle>

namespace nib {

QFont EditorDefaults::defaultFont() {
    QFont f(QStringLiteral("arial"));
    f.setPointSize(8);
    return f;
}

// Only the page's text and background are the editor's own: selection colours and the
// frame around follow the desktop.
void setPageColors(TRichEdit98& editor, const QColor& text, const QColor& base) {
    QPalette palette = editor.palette();
    // All three colour groups are set, so the page looks the same when the window is inactive or
    // the editor is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, base);
    }
    editor.setPalette(palette);
}

void ApplyEditorDefaults(TRichEdit98& editor, const EditorDefaults& defaults) {
    editor.document()->setDefaultFont(defaults.font);
    // Both are set: the document default covers text that has no font of its own, and the current
    // font covers what is typed next.
    editor.setCurrentFont(defaults.font);
    QTextCharFormat typing = editor.currentCharFormat();
    typing.setForeground(defaults.textColor);
    editor.setCurrentCharFormat(typing);
    setPageColors(editor, defaults.textColor,
                  defaults.backColor.isValid() ? defaults.backColor : pageBaseColor());
}

void UseControlDefaults(TRichEdit98& editor) {
    editor.document()->setDefaultFont(editor.font());
    // An empty format drops any typing font or colour left over from earlier defaults.
    editor.setCurrentCharFormat(QTextCharFormat());
    setPageColors(editor, pageTextColor(), pageBaseColor());
}

void SetupEditor(TRichEdit98& editor, const EditorDefaults& defaults) {
    editor.setWordWrap(true);
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor.setTabChangesFocus(false);
    editor.setAutoUrlDetect(true);
    editor.setToolTipDuration(0);
    ApplyEditorDefaults(editor, defaults);
    editor.setModified(false);
}

} // namespace nib
