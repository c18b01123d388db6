#pragma once
// A text of a document's structure, for tests that compare two documents made different
// ways.

#include <QDebug>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <string>
#include <vector>

namespace nib::test {

// A text of the document's structure that two equal documents share whatever their object
// and format numbers: each paragraph with its frame, list and item number, its formats and
// its runs with theirs.
class Describer {
public:
    std::vector<std::string> operator()(const QTextDocument& doc) {
        std::vector<std::string> lines;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QString line = where(b) + QStringLiteral(" | ") + format(b.blockFormat()) +
                           QStringLiteral(" | ") + format(b.charFormat());
            if (const QTextList* list = b.textList())
                line += QStringLiteral(" | item %1").arg(list->itemNumber(b));
            lines.push_back(line.toStdString());
            for (auto it = b.begin(); !it.atEnd(); ++it)
                lines.push_back(QStringLiteral("  \"%1\" %2")
                                    .arg(it.fragment().text(), format(it.fragment().charFormat()))
                                    .toStdString());
        }
        return lines;
    }

private:
    QString where(const QTextBlock& b) {
        QTextCursor c(b);
        if (const QTextTable* table = c.currentTable()) {
            const QTextTableCell cell = table->cellAt(c);
            return QStringLiteral("table %1 (%2,%3 span %4x%5)")
                .arg(object(table))
                .arg(cell.row())
                .arg(cell.column())
                .arg(cell.rowSpan())
                .arg(cell.columnSpan());
        }
        return QStringLiteral("frame %1").arg(object(c.currentFrame()));
    }

    // Objects by order of first sight, with their formats.
    QString object(const QTextObject* o) {
        auto it = std::find(seen_.begin(), seen_.end(), o);
        if (it == seen_.end()) it = seen_.insert(seen_.end(), o);
        return QStringLiteral("#%1 %2").arg(it - seen_.begin()).arg(format(o->format()));
    }

    QString format(QTextFormat f) {
        if (f.objectIndex() != -1) f.setObjectIndex(-1);
        QString text;
        QDebug(&text).nospace() << f.type() << f.properties();
        return text;
    }

    std::vector<const QTextObject*> seen_;
};

inline std::vector<std::string> describe(const QTextDocument& doc) {
    return Describer()(doc);
}

} // namespace nib::test
