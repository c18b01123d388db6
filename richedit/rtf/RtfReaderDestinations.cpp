// The reader's destinations: header tables, fields, pictures, objects, lists.
#include "richedit/rtf/RtfReader.h"

#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"
#include "richedit/rtf/RtfFields.h"

#include "richedit/CharFormat.h"

#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace nib::rtf {

namespace {

// Resource names are unique in the process, so documents can exchange fragments.
QString newPictureName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("nibpict:%1").arg(++counter);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void Reader::skipGroup() {
    // The group's state was pushed when its brace was read.
    tok_.skipGroup();
    if (stack_.size() > 1) stack_.pop_back();
}

bool Reader::destination(Kw kw) {
    GroupState& g = top();
    switch (kw) {
    case Kw::Fonttbl:
        g.dest = Destination::FontTable;
        fontEntry_ = -1;
        return true;
    case Kw::Colortbl:
        g.dest = Destination::ColorTable;
        colorGiven_ = false;
        red_ = green_ = blue_ = 0;
        return true;
    case Kw::Info:
        g.dest = Destination::Info;
        return true;
    case Kw::Title:
        g.dest = Destination::Title;
        title_.clear();
        return true;
    case Kw::Pict:
        g.dest = Destination::Picture;
        picture_ = Picture{};
        nibble_ = -1;
        return true;
    case Kw::Field:
        g.role = Role::Field;
        g.field = static_cast<int>(fields_.size());
        fields_.emplace_back();
        return true;
    case Kw::Fldinst:
        if (g.field < 0) return false;
        g.dest = Destination::FieldInstruction;
        return true;
    case Kw::Fldrslt:
        g.dest = Destination::Body;
        if (g.field >= 0) {
            const QString target =
                hyperlinkTarget(fields_[static_cast<std::size_t>(g.field)].instruction);
            if (!target.isEmpty()) g.chr.href = target;
        }
        return true;
    case Kw::Listtable:
        g.dest = Destination::ListTable;
        return true;
    case Kw::List:
        if (g.dest != Destination::ListTable) return false;
        g.role = Role::List;
        levels_.clear();
        listId_ = 0;
        return true;
    case Kw::Listlevel:
        if (g.dest != Destination::ListTable) return false;
        g.role = Role::ListLevel;
        levelNfc_ = 0;
        return true;
    case Kw::Listoverridetable:
        g.dest = Destination::ListOverrideTable;
        return true;
    case Kw::Listoverride:
        if (g.dest != Destination::ListOverrideTable) return false;
        g.role = Role::ListOverride;
        listId_ = 0;
        overrideLs_ = 0;
        return true;
    case Kw::Pn:
        g.dest = Destination::LegacyNumbering;
        return true;
    case Kw::Object:
        g.dest = Destination::Object;
        g.role = Role::Object;
        objects_.push_back(Object{g.openOffset, 0, 0, {}});
        return true;
    case Kw::Result:
        if (g.dest != Destination::Object) return false;
        g.dest = Destination::Body;
        g.objectResult = true;
        return true;
    case Kw::Shppict:
        g.dest = Destination::Body;
        return true;
    case Kw::Nesttableprops:
        g.dest = Destination::NestTableProps;
        nestCellx_.clear();
        return true;
    case Kw::Listtext:
    case Kw::Pntext:
        g.dest = Destination::Body;
        g.marker = true;
        return true;
    case Kw::Stylesheet:
    case Kw::Nonshppict:
    case Kw::Nonesttables:
    case Kw::Header:
    case Kw::Headerl:
    case Kw::Headerr:
    case Kw::Headerf:
    case Kw::Footer:
    case Kw::Footerl:
    case Kw::Footerr:
    case Kw::Footerf:
    case Kw::Footnote:
    case Kw::Annotation:
    case Kw::Xe:
    case Kw::Tc:
    case Kw::Txe:
    case Kw::Rxe:
    case Kw::Falt:
    case Kw::Leveltext:
    case Kw::Levelnumbers:
    case Kw::Listname:
    case Kw::Pntxta:
    case Kw::Pntxtb:
    case Kw::Pnseclvl:
    case Kw::Bkmkstart:
    case Kw::Bkmkend:
        skipGroup();
        return true;
    default:
        break;
    }
    // Inside the header's tables and the document information, unknown groups are noise.
    if (g.dest == Destination::Info || g.dest == Destination::Object ||
        g.dest == Destination::ListOverrideTable) {
        skipGroup();
        return true;
    }
    return false;
}

void Reader::closed(const GroupState& group, bool complete) {
    switch (group.role) {
    case Role::List:
        listLevels_[listId_] = levels_;
        break;
    case Role::ListLevel:
        if (levels_.size() < 9) levels_.push_back(levelNfc_);
        break;
    case Role::ListOverride:
        overrides_[overrideLs_] = listId_;
        break;
    case Role::Object:
        if (!objects_.empty()) {
            const Object object = objects_.back();
            objects_.pop_back();
            finishObject(object, complete);
        }
        break;
    default:
        break;
    }
    switch (group.dest) {
    case Destination::Picture:
        if (top().dest != Destination::Picture) finishPicture();
        break;
    case Destination::FontTable:
        if (!fontName_.empty() || !fontNameText_.isEmpty()) commitFontName();
        break;
    case Destination::LegacyNumbering:
        if (top().dest == Destination::Body) {
            ParaState& p = top().para;
            p.legacyKind = group.para.legacyKind;
            p.legacyStyle = group.para.legacyStyle;
            p.legacyLevel = group.para.legacyLevel;
        }
        break;
    default:
        break;
    }
}

// The first name an entry gets is its name; later text in the table is noise.
void Reader::commitFontName() {
    if (fontEntry_ >= 0) {
        Font& font = fonts_[fontEntry_];
        if (!font.named) {
            font.name = (fontNameText_ + decodeFontName(fontName_, font)).trimmed();
            font.named = true;
        }
    }
    fontName_.clear();
    fontNameText_.clear();
}

QString Reader::decodeFontName(const std::string& bytes, const Font& font) const {
    const int cp = font.codePage > 0   ? font.codePage
                   : font.charset >= 0 ? codePageForCharset(font.charset, docCodePage_)
                                       : docCodePage_;
    QString name;
    appendDecoded(cp == kCodePageSymbol ? 1252 : cp, bytes, name);
    return name;
}

void Reader::headerWord(Kw kw, const Token& t) {
    GroupState& g = top();
    switch (g.dest) {
    case Destination::FontTable:
        if (kw == Kw::F) {
            fontEntry_ = t.param;
            fontName_.clear();
            fontNameText_.clear();
            fonts_.try_emplace(fontEntry_);
        } else if (kw == Kw::Fcharset && fontEntry_ >= 0) {
            fonts_[fontEntry_].charset = t.param;
        } else if (kw == Kw::Cpg && fontEntry_ >= 0) {
            fonts_[fontEntry_].codePage = t.param;
        }
        break;
    case Destination::ColorTable:
        if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
            const int v = std::clamp(t.param, 0, 255);
            (kw == Kw::Red ? red_ : kw == Kw::Green ? green_ : blue_) = v;
            colorGiven_ = true;
        }
        break;
    case Destination::ListTable:
        if (kw == Kw::Listid)
            listId_ = t.param;
        else if (kw == Kw::Levelnfc || kw == Kw::Levelnfcn)
            levelNfc_ = t.param;
        break;
    case Destination::ListOverrideTable:
        if (kw == Kw::Listid)
            listId_ = t.param;
        else if (kw == Kw::Ls)
            overrideLs_ = t.param;
        break;
    case Destination::LegacyNumbering: {
        ParaState& p = g.para;
        switch (kw) {
        case Kw::Pnlvlblt:
            p.legacyKind = 1;
            p.legacyLevel = 0;
            break;
        case Kw::Pnlvlbody:
            p.legacyKind = 2;
            p.legacyLevel = 0;
            break;
        case Kw::Pnlvl:
            p.legacyKind = 2;
            p.legacyLevel = std::clamp(t.param - 1, 0, 8);
            break;
        case Kw::Pndec:
            p.legacyStyle = QTextListFormat::ListDecimal;
            break;
        case Kw::Pnucrm:
            p.legacyStyle = QTextListFormat::ListUpperRoman;
            break;
        case Kw::Pnlcrm:
            p.legacyStyle = QTextListFormat::ListLowerRoman;
            break;
        case Kw::Pnucltr:
            p.legacyStyle = QTextListFormat::ListUpperAlpha;
            break;
        case Kw::Pnlcltr:
            p.legacyStyle = QTextListFormat::ListLowerAlpha;
            break;
        default:
            break;
        }
        if (p.legacyKind == 2 && p.legacyStyle == 0) p.legacyStyle = QTextListFormat::ListDecimal;
        break;
    }
    case Destination::NestTableProps:
        if (kw == Kw::Trowd)
            nestCellx_.clear();
        else if (kw == Kw::Cellx)
            nestCellx_.push_back(t.param);
        else if (kw == Kw::Nestrow) {
            flush();
            builder_.endRow(std::max(2, g.para.tableDepth()), nestCellx_);
        }
        break;
    case Destination::Object:
        if (kw == Kw::Objw && !objects_.empty())
            objects_.back().widthTwips = t.param;
        else if (kw == Kw::Objh && !objects_.empty())
            objects_.back().heightTwips = t.param;
        break;
    default:
        break;
    }
}

void Reader::headerText(std::string_view bytes) {
    GroupState& g = top();
    switch (g.dest) {
    case Destination::FontTable:
        for (char c : bytes) {
            if (c == ';') {
                commitFontName();
            } else if (fontName_.size() < 256) {
                fontName_.push_back(c);
            }
        }
        break;
    case Destination::ColorTable:
        for (char c : bytes) {
            if (c != ';') continue;
            colors_.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
        }
        break;
    case Destination::Title:
        appendDecoded(codePage(), bytes, title_);
        break;
    case Destination::FieldInstruction:
        if (g.field >= 0)
            appendDecoded(codePage(), bytes,
                          fields_[static_cast<std::size_t>(g.field)].instruction);
        break;
    default:
        break;
    }
}

void Reader::pictureWord(Kw kw, const Token& t) {
    Picture& p = picture_;
    const auto kind = [&](PictureKind k) {
        p.kind = k;
        p.kindWords =
            QByteArray("\\") + QByteArray(t.word.data(), static_cast<qsizetype>(t.word.size()));
        if (t.hasParam) p.kindWords += QByteArray::number(t.param);
    };
    switch (kw) {
    case Kw::Pngblip:
        kind(PictureKind::Png);
        break;
    case Kw::Jpegblip:
        kind(PictureKind::Jpeg);
        break;
    case Kw::Dibitmap:
        kind(PictureKind::Dib);
        break;
    case Kw::Wbitmap:
        kind(PictureKind::DeviceBitmap);
        break;
    case Kw::Wmetafile:
        kind(PictureKind::Wmf);
        break;
    case Kw::Emfblip:
        kind(PictureKind::Emf);
        break;
    case Kw::Macpict:
        kind(PictureKind::MacPict);
        break;
    case Kw::Pmmetafile:
        kind(PictureKind::Unknown);
        break;
    case Kw::Picw:
        p.width = std::max(t.param, 0);
        break;
    case Kw::Pich:
        p.height = std::max(t.param, 0);
        break;
    case Kw::Picwgoal:
        p.goalWidth = std::max(t.param, 0);
        break;
    case Kw::Pichgoal:
        p.goalHeight = std::max(t.param, 0);
        break;
    case Kw::Picscalex:
        p.scaleX = t.param;
        break;
    case Kw::Picscaley:
        p.scaleY = t.param;
        break;
    default:
        break;
    }
}

void Reader::pictureText(std::string_view bytes) {
    QByteArray& out = picture_.bytes;
    for (char c : bytes) {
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

void Reader::finishPicture() {
    const QImage decoded = decodePicture(picture_);
    const QSize twips = displayTwips(picture_, decoded);
    const QImage image =
        decoded.isNull() ? placeholder(QSize(twips.width() / 15, twips.height() / 15)) : decoded;
    const QString name = newPictureName();
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(twipsToLayout(twips.width()));
    f.setHeight(twipsToLayout(twips.height()));
    f.setProperty(RtfPictureBytes, picture_.bytes);
    f.setProperty(RtfPictureKind, picture_.kindWords);
    f.setProperty(RtfPictureWidth, picture_.width);
    f.setProperty(RtfPictureHeight, picture_.height);
    picture_ = Picture{};
    if (top().objectResult) {
        if (!objects_.empty()) objects_.back().image = f;
        return;
    }
    flush();
    builder_.image(f, top().para);
}

// Frames of one size share their image, and once the frames of a document have taken
// their budget of pixels the rest share a small one that the layout stretches: a few
// bytes of input that claim a large picture must not cost megabytes each.
QImage Reader::placeholder(QSize pixels) {
    constexpr qint64 kBudgetPixels = 16 * 1024 * 1024;
    QSize size = placeholderSize(pixels);
    const qint64 area = qint64(size.width()) * size.height();
    const auto keyOf = [](QSize s) {
        return (quint64(quint32(s.width())) << 32) | quint32(s.height());
    };
    if (const auto it = placeholders_.find(keyOf(size)); it != placeholders_.end())
        return it->second;
    if (placeholderPixels_ + area > kBudgetPixels) {
        size = placeholderSize(QSize());
        if (const auto it = placeholders_.find(keyOf(size)); it != placeholders_.end())
            return it->second;
    }
    placeholderPixels_ += qint64(size.width()) * size.height();
    return placeholders_.emplace(keyOf(size), placeholderImage(size)).first->second;
}

void Reader::finishObject(const Object& object, bool complete) {
    QTextImageFormat f = object.image;
    if (!f.isValid() || f.name().isEmpty()) {
        const QSize px(std::clamp(object.widthTwips, 0, 31680) / 15,
                       std::clamp(object.heightTwips, 0, 31680) / 15);
        const QString name = newPictureName();
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), placeholder(px));
        f = QTextImageFormat();
        f.setName(name);
        f.setWidth(twipsToLayout(std::max(px.width(), 8) * 15));
        f.setHeight(twipsToLayout(std::max(px.height(), 8) * 15));
    }
    // Only a whole group can be written back; a cut one keeps just its picture.
    if (complete) {
        const std::string_view raw =
            tok_.data().substr(object.start, tok_.position() - object.start);
        f.setProperty(RtfObjectGroup, QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    flush();
    builder_.image(f, top().para);
}

} // namespace nib::rtf
