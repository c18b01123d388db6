/*
 * Collects the control words and data of a {\pict} group into a Picture, then makes it a
 * QTextImageFormat. open resets the state, word, text and binary fill it, and finish turns it into
 * an image and resets it again. An EditorDocument gets a named picture whose decoding is put off
 * until it shows. Any other document gets the image decoded at once and added as a resource.
 * Placeholder boxes are cached by size within a pixel budget.
 */
#include "richedit/rtf/RtfPictureGroup.h"

#include "richedit/CharFormat.h"
#include "richedit/EditorDocument.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace nib::rtf {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void PictureGroup::open() {
    picture_ = Picture{};
    nibble_ = -1;
}

void PictureGroup::word(const Keyword& k, const Token& t) {
    Picture& p = picture_;
    switch (k.act) {
    case Act::PictureKind:
        p.kind = static_cast<PictureKind>(k.value);
        // The control word is kept as read, with its parameter, so a save can write the same kind
        // back: "wmetafile" with parameter 8 becomes "\wmetafile8".
        p.kindWords =
            QByteArray("\\") + QByteArray(t.word.data(), static_cast<qsizetype>(t.word.size()));
        if (t.hasParam) p.kindWords += QByteArray::number(t.param);
        break;
    case Act::PictureWidth:
        p.width = std::max(t.param, 0);
        break;
    case Act::PictureHeight:
        p.height = std::max(t.param, 0);
        break;
    case Act::PictureGoalWidth:
        p.goalWidth = std::max(t.param, 0);
        break;
    case Act::PictureGoalHeight:
        p.goalHeight = std::max(t.param, 0);
        break;
    case Act::PictureScaleX:
        p.scaleX = t.param;
        break;
    case Act::PictureScaleY:
        p.scaleY = t.param;
        break;
    default:
        break;
    }
}

// Characters that are not hex digits are skipped. The pending first digit of a pair lives in
// nibble_ across calls, so a pair split between two text tokens still joins. A lone last digit is
// never appended.
void PictureGroup::text(std::string_view hex) {
    QByteArray& out = picture_.bytes;
    for (char c : hex) {
        const int d = hexDigit(c);
        if (d < 0) continue;
        if (nibble_ < 0) {
            nibble_ = d;
        } else {
            out.append(static_cast<char>(nibble_ * 16 + d));
            nibble_ = -1;
        }
    }
}

void PictureGroup::binary(std::string_view bytes) {
    picture_.bytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

namespace {

// Resource names are unique in the process, so documents can exchange fragments.
QString newPictureName() {
    // Atomic, so readers on different threads never hand out the same name.
    static std::atomic<int> counter{0};
    return QStringLiteral("nibpict:%1").arg(++counter);
}

} // namespace

QString PictureGroup::addImage(const QImage& image) {
    const QString name = newPictureName();
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

QTextImageFormat PictureGroup::finish() {
    // The display size and the decode limit both come from twips at 15 per pixel. The size read
    // from a PNG or JPEG header saves decoding just to learn it.
    const QSize twips = displayTwips(picture_, encodedSize(picture_));
    const QSize shown = twips / 15;
    const QSize pixels(twips.width() / 15, twips.height() / 15);
    QTextImageFormat f;
    if (auto* editorDocument = qobject_cast<EditorDocument*>(&doc_)) {
        // The layout needs only the size; the editor decodes the picture once it shows.
        f.setName(newPictureName());
        // The lambda copies the picture, so picture_ can be reset below. A picture that later
        // fails to decode gets its own placeholder image, outside the shared cache.
        editorDocument->addDeferredPicture(QUrl(f.name()), [picture = picture_, shown, pixels] {
            const QImage decoded = decodePictureToShow(picture, shown);
            return decoded.isNull() ? placeholderImage(placeholderSize(pixels)) : decoded;
        });
    } else {
        const QImage decoded = decodePictureToShow(picture_, shown);
        f.setName(addImage(decoded.isNull() ? placeholder(pixels) : decoded));
    }
    f.setWidth(twipsToLayout(twips.width()));
    f.setHeight(twipsToLayout(twips.height()));
    // The original bytes, kind words and \picw/\pich go on the format, so saving writes the
    // picture as read and not the decoded image.
    f.setProperty(RtfPictureBytes, picture_.bytes);
    f.setProperty(RtfPictureKind, picture_.kindWords);
    f.setProperty(RtfPictureWidth, picture_.width);
    f.setProperty(RtfPictureHeight, picture_.height);
    picture_ = Picture{};
    return f;
}

QTextImageFormat PictureGroup::placeholderFormat(int widthTwips, int heightTwips) {
    // Twips are held within 0 to 31680 (22 inches) before division, so at most 2112 pixels. Each
    // side is laid out at no less than 8 pixels: 0 twips gives 8 * 15 = 120 twips.
    const QSize px(std::clamp(widthTwips, 0, 31680) / 15, std::clamp(heightTwips, 0, 31680) / 15);
    QTextImageFormat f;
    f.setName(addImage(placeholder(px)));
    f.setWidth(twipsToLayout(std::max(px.width(), 8) * 15));
    f.setHeight(twipsToLayout(std::max(px.height(), 8) * 15));
    return f;
}

// Frames of one size share their image, and once the frames of a document have taken
// their budget of pixels the rest share a small one that the layout stretches: a few
// bytes of input that claim a large picture must not cost megabytes each.
QImage PictureGroup::placeholder(QSize pixels) {
    constexpr qint64 kBudgetPixels = 16 * 1024 * 1024;
    QSize size = placeholderSize(pixels);
    const qint64 area = qint64(size.width()) * size.height();
    const auto keyOf = [](QSize s) {
        return (quint64(quint32(s.width())) << 32) | quint32(s.height());
    };
    if (const auto it = placeholders_.find(keyOf(size)); it != placeholders_.end())
        return it->second;
    // Only images newly made count against the budget. Once it would be passed, the size falls
    // back to what an invalid QSize clamps to, 8x8, and that one image is shared by all later
    // frames.
    if (placeholderPixels_ + area > kBudgetPixels) {
        size = placeholderSize(QSize());
        if (const auto it = placeholders_.find(keyOf(size)); it != placeholders_.end())
            return it->second;
    }
    placeholderPixels_ += qint64(size.width()) * size.height();
    return placeholders_.emplace(keyOf(size), placeholderImage(size)).first->second;
}

} // namespace nib::rtf
