#pragma once
// The viewer's window: the document, read-only, with a French context menu.

#include <QMainWindow>

namespace nib {

class TRichEdit98;

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(const QByteArray& document);

    TRichEdit98* editor() const { return editor_; }

private:
    void showContextMenu(const QPoint& pos);

    TRichEdit98* editor_;
};

} // namespace nib
