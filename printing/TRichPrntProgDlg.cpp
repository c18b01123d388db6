/*
 * Builds a small tool window that stays above other windows and holds a sunken boxed frame. The
 * frame's grid puts a status line and a title line across both columns, above a page-number
 * caption and its value. The labels are public members that callers fill in.
 */
#include "printing/TRichPrntProgDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace nib {

TRichPrntProgDlg::TRichPrntProgDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Print Progress"));
    resize(284, 85);
    Bevel = new QFrame(this);
    Bevel->setFrameShape(QFrame::Box);
    Bevel->setFrameShadow(QFrame::Sunken);
    lblStatus = new QLabel(Bevel);
    lblTitle = new QLabel(Bevel);
    lblPageNumDesc = new QLabel(QStringLiteral("Page Number:"), Bevel);
    lblPageNumber = new QLabel(Bevel);

    auto* inner = new QGridLayout(Bevel);
    inner->addWidget(lblStatus, 0, 0, 1, 2);
    inner->addWidget(lblTitle, 1, 0, 1, 2);
    inner->addWidget(lblPageNumDesc, 2, 0);
    inner->addWidget(lblPageNumber, 2, 1);
    auto* outer = new QGridLayout(this);
    outer->addWidget(Bevel, 0, 0);

    // Centred on the primary screen using the size set by resize; with no primary screen the
    // window keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace nib
