#pragma once
// The configuration every document editor gets.

#include <QColor>
#include <QFont>

namespace nib {

class TRichEdit98;

// The default font and colours of new documents (the preferences' sample field).
struct EditorDefaults {
    QFont font = defaultFont();
    QColor textColor = Qt::black;
    QColor backColor; // invalid: the system window colour

    static QFont defaultFont();
};

// Word wrap on, tab inserts a tab, vertical scroll bar only, links detected,
// the default font and colours, not modified.
void SetupEditor(TRichEdit98& editor, const EditorDefaults& defaults);

// The page's text and background colours; the rest of the editor's palette follows the
// desktop's.
void setPageColors(TRichEdit98& editor, const QColor& text, const QColor& base);

// Font and colours only: what the open routines apply to plain-text files.
void ApplyEditorDefaults(TRichEdit98& editor, const EditorDefaults& defaults);

// Back to the control's own font and colours: rich files keep what their RTF gives.
void UseControlDefaults(TRichEdit98& editor);

} // namespace nib
