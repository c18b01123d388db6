// The editor's display zoom: its layout measures with a scaled screen resolution.
#include "richedit/TRichEdit98.h"

#include "richedit/Zoom.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>

namespace nib {

void TRichEdit98::setZoom(int percent) {
    percent = std::clamp(percent, kZoomMin, kZoomMax);
    if (percent == zoom_) return;
    zoom_ = percent;
    // The old device stays alive until the layout has let go of it.
    std::unique_ptr<ZoomDevice> old = std::move(zoomDevice_);
    if (percent != kZoomNormal) zoomDevice_ = std::make_unique<ZoomDevice>(*viewport(), percent);
    QTextDocument* doc = document();
    doc->documentLayout()->setPaintDevice(zoomDevice_.get());
    // Laying the text out again is no edit: no undo step, no change of the modified flag.
    doc->markContentsDirty(0, doc->characterCount());
    lines_->invalidateAll();
    showHorizontalScrollBar();
    ensureCursorVisible();
    viewport()->update();
    emit zoomChanged(zoom_);
}

void TRichEdit98::showHorizontalScrollBar() {
    setHorizontalScrollBarPolicy(wordWrap() && zoom_ <= kZoomNormal ? Qt::ScrollBarAlwaysOff
                                                                    : Qt::ScrollBarAsNeeded);
}

void TRichEdit98::wheelEvent(QWheelEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier)) {
        wheelAngle_ = 0;
        QTextEdit::wheelEvent(e);
        return;
    }
    // Ctrl and the wheel: one stop per notch (fine-grained wheels add up to a notch).
    wheelAngle_ += e->angleDelta().y();
    const int steps = wheelAngle_ / QWheelEvent::DefaultDeltasPerStep;
    wheelAngle_ %= QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0) setZoom(zoomStep(zoom_, steps));
    e->accept();
}

} // namespace nib
