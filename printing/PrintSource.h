#pragma once
// What the print engine prints: a text that lays itself out for a device and width.

#include <QSize>

#include <memory>

class QPaintDevice;
class QTextDocument;

namespace nib {

class PrintLayout;
class TRichEdit98;

class PrintSource {
public:
    virtual ~PrintSource() = default;
    // Characters in the positions the layout uses, a paragraph end counting as one.
    virtual int textLength() const = 0;
    // Laid out in pages of body device pixels.
    virtual std::shared_ptr<const PrintLayout> layout(QPaintDevice* device, const QSize& body) = 0;
    // Drops the layout kept between pages.
    virtual void releaseFormatting() = 0;
    // The document printed, for the page set-up it brings.
    virtual const QTextDocument& document() const = 0;
};

// A document page's editor.
class RichEditSource : public PrintSource {
public:
    explicit RichEditSource(TRichEdit98& editor) : editor_(editor) {}
    int textLength() const override;
    std::shared_ptr<const PrintLayout> layout(QPaintDevice* device, const QSize& body) override;
    void releaseFormatting() override;
    const QTextDocument& document() const override;

private:
    TRichEdit98& editor_;
};

// A document without an editor (the command-line tool).
class TextDocumentSource : public PrintSource {
public:
    explicit TextDocumentSource(const QTextDocument& document) : document_(document) {}
    int textLength() const override;
    std::shared_ptr<const PrintLayout> layout(QPaintDevice* device, const QSize& body) override;
    void releaseFormatting() override { layout_.reset(); }
    const QTextDocument& document() const override { return document_; }

private:
    const QTextDocument& document_;
    std::shared_ptr<PrintLayout> layout_;
};

} // namespace nib
