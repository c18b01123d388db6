#pragma once
// The reader's group state: where text goes, and the character and paragraph
// properties in force. Each group starts with a copy of its parent's.

#include <QList>
#include <QString>

#include <cstddef>

namespace nib::rtf {

enum class Destination {
    Body, // document text (also field results and object results)
    FontTable,
    ColorTable,
    Info,
    Title,
    Picture,
    FieldInstruction,
    ListTable,
    ListOverrideTable,
    StyleSheet,
    LevelText,
    LegacyNumbering, // {\*\pn ...}
    Object,
    NestTableProps,
    Ignore, // consumed token by token (a group whose subgroups still matter)
};

enum class Vertical { Normal, Super, Sub };

// Laying out a table costs twice what its cells cost, so each level of tables in tables
// doubles the cost of the whole: cells nested deeper go into the deepest table kept.
inline constexpr int kMaxTableNesting = 4;

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    int underline = 0; // 0 none, else a QTextCharFormat::UnderlineStyle
    bool strike = false;
    Vertical vertical = Vertical::Normal;
    int foreground = -1; // colour table index, -1 automatic
    int background = -1;
    bool caps = false;
    bool smallCaps = false;
    bool hidden = false;
    QString href;

    bool operator==(const CharState&) const = default;
};

struct TabStop {
    int twips = 0;
    int kind = 0; // 0 left, 1 centre, 2 right, 3 decimal
    bool operator==(const TabStop&) const = default;
};

struct ParaState {
    int alignment = 0; // 0 left, 1 centre, 2 right, 3 justify
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    int pendingTabKind = 0;
    QList<TabStop> tabs;
    bool inTable = false;
    int nesting = 0;       // \itap, at most kMaxTableNesting
    int listOverride = -1; // \ls
    int listLevel = 0;     // \ilvl
    int legacyKind = 0;    // \pn: 0 none, 1 bullet, 2 numbered
    int legacyStyle = 0;   // QTextListFormat::Style for numbered legacy lists
    int legacyLevel = 0;
    bool pageBreakBefore = false;
    int outlineLevel = -1; // 0 to 8 for headings

    int tableDepth() const { return nesting > 0 ? nesting : (inTable ? 1 : 0); }
};

// What a group stands for, acted on when it closes.
enum class Role { None, FontEntry, List, ListLevel, ListOverride, Field, Object, Style };

struct GroupState {
    Destination dest = Destination::Body;
    Role role = Role::None;
    std::size_t openOffset = 0; // where its opening brace is in the input
    CharState chr;
    ParaState para;
    int unicodeSkip = 1; // \uc
    int field = -1;      // index of the field this group belongs to
    int style = -1;      // the style a group of the style sheet defines
    bool fieldResult = false;
    bool objectResult = false;
    bool marker = false; // the printed marker of a list paragraph (\listtext, \pntext)
};

} // namespace nib::rtf
