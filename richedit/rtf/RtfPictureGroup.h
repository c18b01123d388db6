#pragma once
// The {\pict} group being read, and the images that stand for pictures and objects in
// the document.

#include "richedit/rtf/RtfKeywords.h"
#include "richedit/rtf/RtfPicture.h"
#include "richedit/rtf/RtfTokenizer.h"

#include <QImage>
#include <QTextImageFormat>

#include <string_view>
#include <unordered_map>

class QTextDocument;

namespace nib::rtf {

class PictureGroup {
public:
    explicit PictureGroup(QTextDocument& doc) : doc_(doc) {}

    void open();
    void word(const Keyword& k, const Token& t);
    void text(std::string_view hex);
    void binary(std::string_view bytes);
    // The picture read as an image of the document, with what a save needs to write it back.
    QTextImageFormat finish();
    // A framed box of a size in twips, for an object without a picture.
    QTextImageFormat placeholderFormat(int widthTwips, int heightTwips);

private:
    QImage placeholder(QSize pixels);
    QString addImage(const QImage& image);

    QTextDocument& doc_;
    Picture picture_;
    int nibble_ = -1;
    std::unordered_map<quint64, QImage> placeholders_; // by size
    qint64 placeholderPixels_ = 0;
};

} // namespace nib::rtf
