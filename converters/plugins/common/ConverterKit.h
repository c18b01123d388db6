#pragma once
// What every shipped converter shares: the entry points' handling of handles, the transfer
// buffer and the callbacks, around two plain functions per format.
//
//   NIB_DEFINE_CONVERTER(looksLikeHtml, htmlToRtf, rtfToHtml)
//
// defines the four entry points of a plug-in; pass nullptr for a direction it lacks.

#include "converters/ConverterApi.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <optional>

namespace nib::convkit {

// The file is in the format (IsFormatCorrect32).
using AcceptsFn = bool (*)(const QString& path);
// Reads the foreign file into RTF; fceNoErr or an error code.
using ToRtfFn = FCE (*)(const QString& path, QByteArray& rtf);
// Writes the RTF to the foreign file.
using FromRtfFn = FCE (*)(const QByteArray& rtf, const QString& path);

QString fileNameOf(HGLOBAL handle);
FCE isFormatCorrect(HGLOBAL file, AcceptsFn accepts);
FCE foreignToRtf(HGLOBAL file, HGLOBAL buffer, PFN_RTF out, ToRtfFn toRtf);
FCE rtfToForeign(HGLOBAL file, HGLOBAL buffer, PFN_RTF in, FromRtfFn fromRtf);

// What an importer reads at most: a larger file is refused rather than expanded.
inline constexpr qint64 MaxInputSize = qint64(512) * 1024 * 1024;
// A linked picture larger than this is left out.
inline constexpr qint64 MaxPictureSize = qint64(64) * 1024 * 1024;

// A document being imported from a file: pictures it links to are read from regular files
// only, beside the file or where the link says, within MaxPictureSize; nothing is fetched
// from the network.
class ImportedDocument : public QTextDocument {
public:
    explicit ImportedDocument(const QString& sourcePath);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The bytes a "data:" URL carries, within MaxPictureSize.
std::optional<QByteArray> dataUrlBytes(const QString& url);

// Helpers of the formats.
// The whole file, when it is a regular file within MaxInputSize.
bool readFile(const QString& path, QByteArray& bytes);
// Writes through a temporary file, so that a failed export leaves the old file whole.
FCE writeFile(const QString& path, const QByteArray& bytes);
// Text, as far as its first bytes tell: no zero byte in them.
bool looksLikeText(const QString& path);
// Qt gives HTML and Markdown headings a size relative to the text's, which RTF cannot say:
// turns it into points.
void resolveRelativeFontSizes(QTextDocument& document);

} // namespace nib::convkit

#define NIB_DEFINE_CONVERTER(accepts, toRtf, fromRtf)                                              \
    extern "C" NIB_CONVERTER_EXPORT int32_t InitConverter32(void*, char*) {                        \
        return 1;                                                                                  \
    }                                                                                              \
    extern "C" NIB_CONVERTER_EXPORT FCE IsFormatCorrect32(HGLOBAL file, HGLOBAL) {                 \
        return nib::convkit::isFormatCorrect(file, accepts);                                       \
    }                                                                                              \
    extern "C" NIB_CONVERTER_EXPORT FCE ForeignToRtf32(HGLOBAL file, void*, HGLOBAL buffer,        \
                                                       HGLOBAL, HGLOBAL, PFN_RTF out) {            \
        return nib::convkit::foreignToRtf(file, buffer, out, toRtf);                               \
    }                                                                                              \
    extern "C" NIB_CONVERTER_EXPORT FCE RtfToForeign32(HGLOBAL file, void*, HGLOBAL buffer,        \
                                                       HGLOBAL, PFN_RTF in) {                      \
        return nib::convkit::rtfToForeign(file, buffer, in, fromRtf);                              \
    }
