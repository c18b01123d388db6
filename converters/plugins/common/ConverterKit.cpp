/*
 * Implements what the shipped converters share: the entry-point helpers behind
 * NIB_DEFINE_CONVERTER read the file name out of its handle, run the format's function inside
 * shielded, and move the RTF through the transfer buffer and the converter callback.
 * ImportedDocument confines the pictures an import reads to local regular files and data URLs, and
 * the other helpers read, write and sniff files within fixed limits and turn relative heading
 * sizes into points.
 */
#include "converters/plugins/common/ConverterKit.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

namespace nib::convkit {

namespace {

// Nothing may cross the C boundary as an exception.
template <class F> FCE shielded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return fceNoMemory;
    } catch (...) {
        return fceOpenConvErr;
    }
}

} // namespace

QString fileNameOf(HGLOBAL handle) {
    const auto* bytes = static_cast<const char*>(GlobalLock(handle));
    const size_t size = GlobalSize(handle);
    QByteArray name;
    // strnlen bounds the name by the block size, so a block without a zero byte is not read past
    // its end.
    if (bytes) name = QByteArray(bytes, qsizetype(strnlen(bytes, size)));
    GlobalUnlock(handle);
    // decodeName reverses the QFile::encodeName the host applied to the name.
    return QFile::decodeName(name);
}

FCE isFormatCorrect(HGLOBAL file, AcceptsFn accepts) {
    // A null accepts function means no file is ever taken as being in the format.
    return shielded([&] { return accepts && accepts(fileNameOf(file)) ? 1 : 0; });
}

FCE foreignToRtf(HGLOBAL file, HGLOBAL buffer, PFN_RTF out, ToRtfFn toRtf) {
    if (!toRtf) return fceOpenConvErr;
    return shielded([&] {
        QByteArray rtf;
        if (const FCE result = toRtf(fileNameOf(file), rtf); result != fceNoErr) return result;
        // One byte of the block is held back; a block of zero or one byte still moves one byte per
        // call, and the host's 4097-byte buffer gives chunks of 4096.
        const qsizetype chunk = std::max<qsizetype>(1, qsizetype(GlobalSize(buffer)) - 1);
        for (qsizetype done = 0; done < rtf.size();) {
            const qsizetype n = std::min(chunk, rtf.size() - done);
            void* bytes = GlobalLock(buffer);
            if (!bytes) return fceNoMemory;
            std::memcpy(bytes, rtf.constData() + done, size_t(n));
            GlobalUnlock(buffer);
            done += n;
            // Percent is the share sent so far: 10000 bytes give 40, 81, then 100; an empty RTF
            // never calls out and succeeds, and any nonzero answer ends the import.
            if (out(int32_t(n), int32_t(done * 100 / rtf.size())) != 0) return fceUserCancel;
        }
        return fceNoErr;
    });
}

FCE rtfToForeign(HGLOBAL file, HGLOBAL buffer, PFN_RTF in, FromRtfFn fromRtf) {
    if (!fromRtf) return fceOpenConvErr;
    return shielded([&] {
        QByteArray rtf;
        for (;;) {
            // The callback's answer is the count it put in the buffer: zero marks the end, and a
            // negative value is an error code passed back unchanged.
            const int32_t n = in(0, 0);
            if (n < 0) return FCE(n);
            if (n == 0) break;
            const auto* bytes = static_cast<const char*>(GlobalLock(buffer));
            if (!bytes) return fceNoMemory;
            // The count is capped at the block size, so a callback that claims more cannot make
            // this read past the buffer.
            rtf.append(bytes, std::min<qsizetype>(n, qsizetype(GlobalSize(buffer))));
            GlobalUnlock(buffer);
        }
        return fromRtf(rtf, fileNameOf(file));
    });
}

ImportedDocument::ImportedDocument(const QString& sourcePath) {
    // Relative links are resolved against the file's folder, not the working folder.
    setMetaInformation(QTextDocument::DocumentUrl,
                       QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteFilePath()).toString());
}

// "data:image/png;base64,...": the picture carried in the page itself.
std::optional<QByteArray> dataUrlBytes(const QString& all) {
    const qsizetype comma = all.indexOf(QLatin1Char(','));
    // Base64 grows data by 4/3, so for 64 MiB the text after the comma may be about 89.5 million
    // characters plus slack; longer URLs are refused before any decoding.
    if (comma < 0 || all.size() - comma > MaxPictureSize * 4 / 3 + 4) return std::nullopt;
    const QByteArray payload = all.mid(comma + 1).toLatin1();
    if (all.left(comma).endsWith(QLatin1String(";base64")))
        return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
    return QByteArray::fromPercentEncoding(payload);
}

QVariant ImportedDocument::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("data")) {
        const std::optional<QByteArray> bytes = dataUrlBytes(name.toString(QUrl::FullyEncoded));
        QImage image;
        // A data URL yields something only for an image resource whose bytes decode as a picture.
        if (type != QTextDocument::ImageResource || !bytes || !image.loadFromData(*bytes))
            return {};
        return image;
    }
    const QUrl base(metaInformation(QTextDocument::DocumentUrl));
    // Relative names resolve against the DocumentUrl set in the constructor, the imported file's
    // folder.
    const QUrl url = name.isRelative() ? base.resolved(name) : name;
    // Any scheme other than file, such as http, yields nothing; a URL without a scheme is taken as
    // a path.
    if (!url.isLocalFile() && !url.scheme().isEmpty()) return {};
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    // nullopt when the path is missing, not a regular file, or larger than MaxPictureSize.
    const std::optional<QByteArray> bytes = readRegularFile(path, MaxPictureSize);
    if (!bytes) return {};
    if (type == QTextDocument::ImageResource) {
        QImage image;
        if (!image.loadFromData(*bytes)) return {};
        return image;
    }
    // Resources other than images are handed back as their raw bytes.
    return *bytes;
}

bool readFile(const QString& path, QByteArray& bytes) {
    std::optional<QByteArray> read = readRegularFile(path, MaxInputSize);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
}

FCE writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fceOpenOutFileErr;
    // Committed only after a full write; an uncommitted QSaveFile discards its temporary, leaving
    // the old file as it was.
    if (f.write(bytes) != bytes.size() || !f.commit()) return fceWriteErr;
    return fceNoErr;
}

bool looksLikeText(const QString& path) {
    if (!isRegularFile(path)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Only the first 4096 bytes are looked at; an empty file counts as text, one that cannot be
    // opened does not.
    return !f.read(4096).contains('\0');
}

void resolveRelativeFontSizes(QTextDocument& document) {
    // The scale Qt applies for each step, from -2 ("x-small") to +4.
    static const double scale[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // 12 points when the default font has no point size, as when it is set in pixels.
    const double textSize =
        document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0;
    struct Change {
        int start, end;
        QTextCharFormat format;
    };
    // The new formats are collected first and applied after the walk, so the fragments being
    // iterated are not reformatted under the loop.
    std::vector<Change> changes;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            if (!f.hasProperty(QTextFormat::FontSizeAdjustment)) continue;
            // Clamped so that the index step + 2 stays within the seven entries of scale.
            const int step = std::clamp(f.intProperty(QTextFormat::FontSizeAdjustment), -2, 4);
            const double base =
                f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : textSize;
            f.clearProperty(QTextFormat::FontSizeAdjustment);
            // Rounded to half points: 12 pt at step 2 gives 18, at step -1 gives 9.6, rounded to
            // 9.5.
            f.setFontPointSize(std::round(base * scale[step + 2] * 2) / 2);
            changes.push_back(
                {it.fragment().position(), it.fragment().position() + it.fragment().length(), f});
        }
    QTextCursor cursor(&document);
    for (const Change& c : changes) {
        cursor.setPosition(c.start);
        cursor.setPosition(c.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
}

} // namespace nib::convkit
