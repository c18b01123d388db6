/*
 * Parses and writes the registry's text form: "[key\path]" headers followed by "name"=data or
 * @=data lines, where data is a quoted string, a hex: byte list or a dword: number.
 * parseRegistryText builds a RegistryTree line by line and skips lines it cannot read.
 * serializeRegistry writes keys and values back in stored order, quoting and escaping them so the
 * output parses again to the same values. Key paths are stored canonical and found without regard
 * to case through a lazily rebuilt index, while value names are matched without regard to case by
 * linear search.
 */
#include "platform/RegistryText.h"

#include <QStringList>

namespace nib {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the closing quote.
bool readQuoted(const QString& text, qsizetype& pos, QString& out) {
    // On false, out may hold a partial string and pos points past what was read.
    if (pos >= text.size() || text[pos] != QLatin1Char('"')) return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        // A backslash takes the next character literally, except n and r, so an escaped quote
        // yields a quote. A backslash as the very last character is kept as is.
        if (c == QLatin1Char('\\') && pos + 1 < text.size()) {
            const QChar e = text[++pos];
            out += e == QLatin1Char('n') ? QChar('\n') : e == QLatin1Char('r') ? QChar('\r') : e;
            continue;
        }
        out += c;
    }
    // Reached when no closing quote follows, as for a value that opens with a quote and never
    // closes it.
    return false;
}

QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    // Line breaks are escaped so that a value always stays on its one line.
    for (QChar c : s) {
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

bool parseHex(const QString& list, QByteArray& out) {
    out.clear();
    const QString trimmed = list.trimmed();
    // An empty list is a valid zero-length value.
    if (trimmed.isEmpty()) return true;
    for (const QString& part : trimmed.split(QLatin1Char(','))) {
        bool ok = false;
        const uint byte = part.trimmed().toUInt(&ok, 16);
        // Each part is one byte: "0a, ff" gives two bytes, while "1ff" or an empty part between
        // commas fails the whole list.
        if (!ok || byte > 0xff) return false;
        out.append(char(byte));
    }
    return true;
}

bool parseData(const QString& data, RegistryValue& value) {
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        QString s;
        // Only white space may follow the closing quote.
        if (!readQuoted(data, pos, s) || !data.mid(pos).trimmed().isEmpty()) return false;
        value = RegistryValue::string(s);
        return true;
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        QByteArray bytes;
        if (!parseHex(data.mid(4), bytes)) return false;
        value = RegistryValue::binary(bytes);
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        // toUInt fails on more than 32 bits, so "dword:100000000" is rejected.
        const quint32 n = data.mid(6).trimmed().toUInt(&ok, 16);
        if (!ok) return false;
        value = RegistryValue::dword(n);
        return true;
    }
    return false;
}

// One "name"=data or @=data line.
bool parseValueLine(const QString& line, QString& name, RegistryValue& value) {
    qsizetype pos = 0;
    // @ names the key's default value, stored under an empty name.
    if (line.startsWith(QLatin1Char('@'))) {
        name.clear();
        pos = 1;
    } else if (!readQuoted(line, pos, name)) {
        return false;
    }
    // White space is allowed between the name and '='.
    while (pos < line.size() && line[pos].isSpace())
        ++pos;
    if (pos >= line.size() || line[pos] != QLatin1Char('=')) return false;
    return parseData(line.mid(pos + 1).trimmed(), value);
}

QString dataText(const RegistryValue& v) {
    switch (v.type) {
    case RegistryValue::Type::String:
        return quoted(v.text);
    case RegistryValue::Type::DWord:
        // Always eight lowercase hex digits: 255 gives "dword:000000ff".
        return QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
    case RegistryValue::Type::Binary: {
        QStringList parts;
        for (char c : v.bytes)
            parts << QStringLiteral("%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        return QStringLiteral("hex:") + parts.join(QLatin1Char(','));
    }
    }
    // Reached only for a type outside the enum's listed kinds.
    return {};
}

} // namespace

QString canonicalKeyPath(const QString& path) {
    // Empty segments vanish: "\A\\B\" gives "A\B", and a path of only backslashes gives an empty
    // string.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

const RegistryKey* RegistryTree::indexed(const QString& canonicalPath) const {
    // The index is rebuilt whenever its size differs from keys, which covers keys pushed directly
    // onto keys; findOrAdd keeps both sizes in step.
    if (index_.size() != qsizetype(keys.size())) {
        index_.clear();
        for (qsizetype i = qsizetype(keys.size()) - 1; i >= 0; --i) // the first of equals wins
            index_.insert(keys[size_t(i)].path.toCaseFolded(), i);
    }
    const auto it = index_.constFind(canonicalPath.toCaseFolded());
    return it == index_.constEnd() ? nullptr : &keys[size_t(*it)];
}

const RegistryKey* RegistryTree::find(const QString& path) const {
    return indexed(canonicalKeyPath(path));
}

RegistryKey& RegistryTree::findOrAdd(const QString& path) {
    const QString p = canonicalKeyPath(path);
    // indexed returns a const pointer into keys, which this non-const method hands out as mutable.
    if (const RegistryKey* k = indexed(p)) return const_cast<RegistryKey&>(*k);
    keys.push_back(RegistryKey{p, {}});
    // The new key is indexed at once, so the next lookup does not rebuild the index.
    index_.insert(p.toCaseFolded(), qsizetype(keys.size()) - 1);
    return keys.back();
}

void RegistryTree::mergeMissing(const RegistryTree& other) {
    for (const RegistryKey& theirs : other.keys) {
        // A key found only in other is added. A key present here keeps its own values and gains
        // only the names it lacks.
        RegistryKey& mine = findOrAdd(theirs.path);
        for (const auto& [name, value] : theirs.values)
            if (!findValue(mine, name)) mine.values.emplace_back(name, value);
    }
}

const RegistryValue* findValue(const RegistryKey& key, const QString& name) {
    for (const auto& [n, v] : key.values)
        if (sameName(n, name)) return &v;
    return nullptr;
}

void setValue(RegistryKey& key, const QString& name, const RegistryValue& value) {
    // Replaces in place, keeping the value's position and its first spelling; an unknown name is
    // appended.
    for (auto& [n, v] : key.values)
        if (sameName(n, name)) {
            v = value;
            return;
        }
    key.values.emplace_back(name, value);
}

RegistryTree parseRegistryText(const QByteArray& text) {
    RegistryTree tree;
    RegistryKey* current = nullptr;
    // Value positions by key and case-folded name, so that many values load in linear time.
    QHash<std::pair<const RegistryKey*, QString>, size_t> values;
    // Lines split on '\n' only; trimming then removes the '\r' of CRLF endings.
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        // A header must both start with '[' and end with ']'.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString path = canonicalKeyPath(line.mid(1, line.size() - 2));
            // A header with an empty path turns value lines off until the next valid header, as
            // for lines before any header.
            current = path.isEmpty() ? nullptr : &tree.findOrAdd(path);
            continue;
        }
        QString name;
        RegistryValue value;
        // Unreadable lines are skipped without error.
        if (!current || !parseValueLine(line, name, value)) continue;
        const std::pair<const RegistryKey*, QString> id{current, name.toCaseFolded()};
        if (const auto it = values.constFind(id); it != values.constEnd()) {
            // A repeated name in the same key replaces the earlier value in its position:
            // "a"=dword:1 followed by "A"=dword:2 leaves one value named a holding 2.
            current->values[*it].second = value;
        } else {
            values.insert(id, current->values.size());
            current->values.emplace_back(name, value);
        }
    }
    return tree;
}

QByteArray serializeRegistry(const RegistryTree& tree) {
    QString out;
    for (const RegistryKey& key : tree.keys) {
        // Every key is written, even one without values, so empty keys survive a round trip.
        out += QLatin1Char('[') + key.path + QStringLiteral("]\n");
        // The default value is written as @; other names are quoted and escaped like string data.
        for (const auto& [name, value] : key.values)
            out += (name.isEmpty() ? QStringLiteral("@") : quoted(name)) + QLatin1Char('=') +
                   dataText(value) + QLatin1Char('\n');
        // A blank line separates keys.
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

} // namespace nib
