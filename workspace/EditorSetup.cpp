#include "workspace/EditorSetup.h"

#include "richedit/TRichEdit98.h"

#include <QPalette>
#include <QStyle>

namespace nib {

QFont EditorDefaults::defaultFont() {
    QFont f(QStringLiteral("arial"));
    f.setPointSize(8);
    return f;
}

void ApplyEditorDefaults(TRichEdit98& editor, const EditorDefaults& defaults) {
    editor.document()->setDefaultFont(defaults.font);
    editor.setCurrentFont(defaults.font);
    QTextCharFormat typing = editor.currentCharFormat();
    typing.setForeground(defaults.textColor);
    editor.setCurrentCharFormat(typing);
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Text, defaults.textColor);
    if (defaults.backColor.isValid()) palette.setColor(QPalette::Base, defaults.backColor);
    editor.setPalette(palette);
}

void UseControlDefaults(TRichEdit98& editor) {
    editor.document()->setDefaultFont(editor.font());
    editor.setCurrentCharFormat(QTextCharFormat());
    editor.setPalette(editor.style()->standardPalette());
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
