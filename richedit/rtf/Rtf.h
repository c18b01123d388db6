#pragma once
// Reading and writing RTF over a QTextDocument. The editor, the viewer, nibtool and the
// converter plug-ins all go through these.

#include <QByteArray>
#include <QByteArrayView>
#include <QTextFormat>
#include <QTextList>

#include <functional>

class QTextDocument;

namespace nib {

// Image format properties of pictures and objects read from RTF, kept so that a save
// writes them back as they came.
enum RtfImageProperty {
    RtfPictureBytes = QTextFormat::UserProperty + 0x4E00, // QByteArray: the picture's data
    RtfPictureKind,   // QByteArray: the control words naming its kind, e.g. "\\pngblip"
    RtfPictureWidth,  // int: \picw
    RtfPictureHeight, // int: \pich
    RtfObjectGroup,   // QByteArray: a whole {\object ...} group, written back unchanged
};

// Hidden text (\v) read from RTF. The editor never shows it, so it rides on the format
// of the visible text beside it and a save writes it back in place. Each value is a
// QVariantList alternating a run's QString text and its QTextFormat (a char format).
// Groups the reader does not know ride the same way: a QByteArray in place of the text
// is a whole group, written back unchanged.
enum RtfHiddenProperty {
    RtfHiddenBefore = QTextFormat::UserProperty + 0x4E10, // char format: runs before this text
    RtfHiddenAfter,                                       // char format: runs after this text
    RtfHiddenAtEnd, // block format: runs that make up an otherwise empty paragraph
};

// Lists read from RTF keep what a save needs to write them back as they came: the
// properties of a QTextListFormat (one list of the model per RTF list and level).
enum RtfListProperty {
    RtfListGroup = QTextFormat::UserProperty + 0x4E20, // int: lists of one group are one RTF list
    RtfListLevel,                                      // int: the list's level (\ilvl), 0 to 8
    RtfLevelNfc,                                       // int: the level's numbering (\levelnfc)
    RtfLevelText,  // QString: \leveltext, its length first, placeholders as characters 0-8
    RtfLevelFont,  // QString: the family of the marker's font
    RtfLevelStart, // int: \levelstartat
    RtfLevelLeft,  // int: the level's left indent, twips
    RtfLevelFirst, // int: the level's first-line indent, twips
    // Block format of a list paragraph read from RTF: its indents, twips, written back with
    // what the editor adds to them (the block's own margin and first-line indent). The list
    // itself indents its items by their level, as lists made in the editor do.
    RtfListLeftIndent,
    RtfListFirstIndent,
    // Char format, bool: the marker the producer printed before a list paragraph whose
    // numbering the editor cannot draw (its list has no style of its own). It stays in the
    // text, and a save writes it back as the paragraph's printed marker.
    RtfPrintedMarker,
};

// Whether a list's items carry the markers they were printed with, in their text: the
// list has no style of its own, so it draws none.
inline bool listShowsPrintedMarkers(const QTextList* list) {
    return list && list->format().style() == QTextListFormat::ListStyleUndefined;
}

// What a document read from RTF holds beside its text, kept on its root frame's format
// (so a cleared document has none of it) and written back by a save.
enum RtfDocumentProperty {
    // QVariantList of QByteArray: whole groups the editor does not show (headers, footers,
    // destinations it does not know) that stood before the text, written back there.
    RtfDocumentGroups = QTextFormat::UserProperty + 0x4E30,
    RtfHasFootnotes, // bool: some text carries a footnote
    // The page set-up of the document, twips (see richedit/PageSetup.h).
    RtfPaperWidth,
    RtfPaperHeight,
    RtfMarginLeft,
    RtfMarginRight,
    RtfMarginTop,
    RtfMarginBottom,
    RtfLandscape, // bool
    // QByteArray: other words of the page set-up, as they came (\facingp \titlepg...)
    RtfPageWords,
    // The fonts (QStringList of families) and colours (QVariantList of QColor, the first
    // being number 1) that kept groups name by their number in these lists.
    RtfKeptFonts,
    RtfKeptColors,
};

// Footnotes: their mark in the text carries them (char format properties) and shows the
// note's text as its tool tip.
enum RtfFootnoteProperty {
    RtfFootnoteGroup = QTextFormat::UserProperty + 0x4E40, // QByteArray: the {\footnote} group
    RtfFootnoteMark, // bool: the mark is the note's automatic number (\chftn)
};

// Block format of a paragraph read with an outline level (\outlinelevel, or a heading
// style): int, 0 for the first level. Levels 0 to 5 also set the block's heading level
// (1 to 6), which the editor's other writers (HTML, Markdown) use.
constexpr int RtfOutlineLevel = QTextFormat::UserProperty + 0x4E50;

// Whether bytes are RTF: "{\rtf" at the start, after blanks.
bool isRtf(QByteArrayView data);

// Told, now and then while a document is read, the part of its bytes read so far (0 to 1).
using ReadProgress = std::function<void(double done)>;

// How a long table is read: in parts the editor lays out one at a time (TableParts.h), or
// whole, for the writers of other formats.
enum class LongTables { InParts, Whole };

// Replaces the document's content with the RTF. Returns false, leaving the document
// empty, when the bytes are not RTF; damage inside RTF never fails the read.
bool readRtf(QByteArrayView data, QTextDocument& doc, const ReadProgress& progress = {},
             LongTables tables = LongTables::InParts);

// The whole document as RTF.
QByteArray writeRtf(const QTextDocument& doc);

} // namespace nib
