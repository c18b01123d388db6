/*
 * Copies an HTML page character by character, leaving out the start and end tags of elements
 * opened beyond maxDepth kept elements, or of tables beyond maxTables kept tables; the text inside
 * those elements is always kept. Every counted start tag is pushed on a stack with a flag saying
 * whether it was written, so its end tag is written or dropped to match. Elements whose end tag
 * may be left out are never stacked. Table parts are dropped while a dropped table is open.
 * Comments, declarations and raw-text content pass through unscanned.
 */
#include "converters/plugins/html/HtmlNesting.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace nib::convkit {

namespace {

// Elements that never hold content.
bool isVoid(const QString& name) {
    static const QSet<QString> names = {
        QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return names.contains(name);
}

// Parts of a table: while any dropped table is open, their tags are left out too, so only their
// text stays.
bool isTablePart(const QString& name) {
    static const QSet<QString> names = {QStringLiteral("tr"),      QStringLiteral("td"),
                                        QStringLiteral("th"),      QStringLiteral("thead"),
                                        QStringLiteral("tbody"),   QStringLiteral("tfoot"),
                                        QStringLiteral("caption"), QStringLiteral("colgroup")};
    return names.contains(name);
}

// Elements whose end tag may be left out: the reader closes them itself, so they are
// not counted as nesting.
bool endsImplicitly(const QString& name) {
    static const QSet<QString> names = {
        QStringLiteral("p"),    QStringLiteral("li"),     QStringLiteral("dt"),
        QStringLiteral("dd"),   QStringLiteral("option"), QStringLiteral("optgroup"),
        QStringLiteral("html"), QStringLiteral("head"),   QStringLiteral("body"),
        QStringLiteral("rb"),   QStringLiteral("rt"),     QStringLiteral("rp")};
    // Table parts are included, so they are never stacked and never count towards maxDepth.
    return names.contains(name) || isTablePart(name);
}

// Raw text: nothing inside is markup.
bool isRawText(const QString& name) {
    // The content of these is copied up to the element's end tag without looking for tags in it.
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title";
}

// One stack entry per counted start tag; kept records whether the tag was written, which decides
// whether its end tag is written.
struct Open {
    QString name;
    bool kept;
};

} // namespace

QString flattenDeepNesting(const QString& html, int maxDepth, int maxTables) {
    QString out;
    out.reserve(html.size());
    std::vector<Open> open;
    // A nonzero count lets an end tag find its match on the stack; with zero, the tag is passed on
    // without popping anything.
    QHash<QString, int> openCount; // how many of each name are on the stack
    int kept = 0;                  // kept elements on the stack
    int keptTables = 0;            // kept tables on the stack
    int droppedTables = 0;         // dropped tables on the stack
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        // Text between tags is copied unchanged.
        out += QStringView(html).mid(i, lt - i);
        i = lt;
        // Comments and declarations pass unchanged.
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            // A comment with no "-->" takes the rest of the page.
            const qsizetype stop = end < 0 ? n : end + 3;
            out += QStringView(html).mid(i, stop - i);
            i = stop;
            continue;
        }
        const bool closing = i + 1 < n && html[i + 1] == QLatin1Char('/');
        const qsizetype nameAt = i + (closing ? 2 : 1);
        // A '<' not followed by a letter: "<!" and "<?" run up to the next '>'; anything else, as
        // in "a < b", copies only the '<' and scanning resumes after it.
        if (nameAt >= n || !html[nameAt].isLetter()) {
            if (nameAt < n &&
                (html[nameAt] == QLatin1Char('!') || html[nameAt] == QLatin1Char('?'))) {
                const qsizetype end = html.indexOf(QLatin1Char('>'), nameAt);
                const qsizetype stop = end < 0 ? n : end + 1;
                out += QStringView(html).mid(i, stop - i);
                i = stop;
            } else {
                out += html[i];
                ++i;
            }
            continue;
        }
        // Names take letters, digits, '-' and ':', and are lowercased, so "DIV" and "div" match.
        qsizetype nameEnd = nameAt;
        while (nameEnd < n &&
               (html[nameEnd].isLetterOrNumber() || html[nameEnd] == QLatin1Char('-') ||
                html[nameEnd] == QLatin1Char(':')))
            ++nameEnd;
        const QString name = html.mid(nameAt, nameEnd - nameAt).toLower();
        // The tag ends at the first '>' outside quotes.
        qsizetype end = nameEnd;
        QChar quote;
        // Quotes are tracked so that in <a title="x>y"> the tag ends at the last '>'. A tag with
        // no '>' takes the rest of the page.
        for (; end < n; ++end) {
            const QChar c = html[end];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        const qsizetype stop = end < n ? end + 1 : n;
        const QStringView tag = QStringView(html).mid(i, stop - i);
        i = stop;

        if (closing) {
            // These are never on the stack, so their end tags are passed on, except table parts
            // inside a dropped table.
            if (isVoid(name) || endsImplicitly(name)) {
                if (!(droppedTables > 0 && isTablePart(name))) out += tag;
                continue;
            }
            if (openCount.value(name) == 0) {
                out += tag; // stray: the reader ignores it as before
                continue;
            }
            bool keptMatch = true;
            // Pops every element above the match as well, updating the counters for each. For
            // example, with a kept div under a dropped span, "</div>" pops the span and then the
            // div, and is written because the div was kept. The count check above guarantees a
            // match before the stack empties.
            while (!open.empty()) {
                const Open top = open.back();
                open.pop_back();
                --openCount[top.name];
                if (top.kept) {
                    --kept;
                    if (top.name == u"table") --keptTables;
                } else if (top.name == u"table") {
                    --droppedTables;
                }
                if (top.name == name) {
                    keptMatch = top.kept;
                    break;
                }
            }
            if (keptMatch) out += tag;
            continue;
        }

        // A tag ending in "/>", such as <svg/>, opens nothing and is not stacked.
        const bool selfClosing = tag.size() >= 2 && tag.at(tag.size() - 2) == QLatin1Char('/');
        if (isVoid(name) || selfClosing) {
            out += tag;
            continue;
        }
        if (endsImplicitly(name)) {
            if (!(droppedTables > 0 && isTablePart(name))) out += tag;
        } else {
            const bool table = name == u"table";
            // With the default 64, a 65th nested element is dropped while 64 kept ones are open;
            // once one closes, a new one can be kept again. A table also needs fewer than
            // maxTables kept tables open, so with the default 4 a fifth nested table is dropped. A
            // dropped element is still stacked, so its end tag is recognised and dropped too.
            const bool keep = kept < maxDepth && (!table || keptTables < maxTables);
            open.push_back({name, keep});
            ++openCount[name];
            if (keep) {
                ++kept;
                if (table) ++keptTables;
                out += tag;
            } else if (table) {
                ++droppedTables;
            }
        }
        // Applies whether or not the tag was kept. The search looks for "</" followed by the name
        // in any case, so a "</div>" inside a script is skipped. If there is no end tag, the rest
        // of the page is copied.
        if (isRawText(name)) {
            // Up to its end tag, which the next round reads.
            qsizetype close = i;
            for (;;) {
                close = html.indexOf(QLatin1String("</"), close);
                if (close < 0 ||
                    html.mid(close + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
                    break;
                close += 2;
            }
            const qsizetype upTo = close < 0 ? n : close;
            out += QStringView(html).mid(i, upTo - i);
            i = upTo;
        }
    }
    return out;
}

} // namespace nib::convkit
