/*
 * Shows a non-modal character table of 25 by 11 cells over the 256 codes of the cp1252 code page,
 * drawn in the font of the active editor's selection. FormPaint refills the cells, caption and
 * preview only when that font's face changes; it runs from the constructor and from each paint. An
 * event filter on the table's viewport catches mouse moves, so hovering selects the cell under the
 * pointer and enlarges its character in visu. A click shows the code, and a double click replaces
 * the active editor's selection with the character and emits characterInserted(). The active
 * editor is fetched through the callback each time it is needed and never stored.
 */
#include "dialogs/Tcaracteres.h"

#include "platform/CodePage1252.h"
#include "platform/HandlerGuard.h"
#include "richedit/TRichEdit98.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace nib {

int characterTableCode(int row, int column) {
    // 25 by 11 makes 275 cells, so the last 19 wrap around. Row 10, column 6 is 256 % 256 = 0, and
    // the table ends on code 18.
    return (Tcaracteres::kColumns * row + column) % 256;
}

QString characterTableText(int code) {
    // Code 0 and anything out of range give an empty text, so those cells stay blank and insert
    // nothing.
    if (code <= 0 || code > 255) return {};
    return QString(cp1252::toUnicode(static_cast<unsigned char>(code)));
}

Tcaracteres::Tcaracteres(std::function<TRichEdit98*()> activeEditor, QWidget* owner)
    : QDialog(owner), activeEditor_(std::move(activeEditor)) {
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Caractères : "));

    carac = new QTableWidget(kRows, kColumns, this);
    carac->horizontalHeader()->hide();
    carac->verticalHeader()->hide();
    carac->horizontalHeader()->setMinimumSectionSize(20);
    carac->horizontalHeader()->setDefaultSectionSize(20);
    carac->verticalHeader()->setMinimumSectionSize(20);
    carac->verticalHeader()->setDefaultSectionSize(20);
    carac->setShowGrid(true);
    carac->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    carac->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    carac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    carac->setSelectionMode(QAbstractItemView::SingleSelection);
    carac->viewport()->setCursor(Qt::PointingHandCursor);
    // Each cell takes 20 pixels, plus the frame on both sides and one pixel, so the cells fill the
    // table exactly and no scrolling is needed.
    carac->setFixedSize(kColumns * 20 + 2 * carac->frameWidth() + 1,
                        kRows * 20 + 2 * carac->frameWidth() + 1);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            carac->setItem(r, c, item);
        }

    Label1 = new QLabel(QStringLiteral("Sélection"), this);
    visu = new QLabel(this);
    visu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    visu->setAlignment(Qt::AlignCenter);
    visu->setFixedSize(120, 120);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    statusCode = new QLabel(StatusBar1);
    statusCode->setAlignment(Qt::AlignCenter);
    statusCode->setMinimumWidth(60);
    StatusBar1->addWidget(statusCode);
    StatusBar1->addWidget(new QLabel(QStringLiteral("Double clic pour exporter"), StatusBar1), 1);

    auto* side = new QVBoxLayout;
    side->addWidget(Label1);
    side->addWidget(visu);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(carac);
    row->addLayout(side);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(StatusBar1);
    column->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border

    // Mouse tracking makes MouseMove arrive without a pressed button, which hovering the preview
    // depends on.
    carac->viewport()->setMouseTracking(true);
    carac->viewport()->installEventFilter(this);
    // The handlers read the current cell, which mouse moves keep up to date. They ignore the row
    // and column that the signal passes.
    connect(carac, &QTableWidget::cellClicked, this, [this] { guarded([this] { caracClick(); }); });
    connect(carac, &QTableWidget::cellDoubleClicked, this,
            [this] { guarded([this] { caracDblClick(); }); });
    // Fills the table before the first show, with the active editor's font or the dialog's own.
    FormPaint();
}

void Tcaracteres::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    FormPaint();
}

void Tcaracteres::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show centres the dialog on its screen. std::exchange returns the old flag, so
    // every later show keeps wherever the user moved it.
    if (std::exchange(placed_, true)) return; // where the user moved it afterwards stays
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tcaracteres::FormPaint() {
    const TRichEdit98* editor = activeEditor_ ? activeEditor_() : nullptr;
    // Without a document the table shows the window's own font.
    const QString face = editor ? editor->selCharFormat().faceName : QString();
    // This test also covers having no document: with no editor the table is filled once and left
    // as it is until a document with a face appears.
    if (filled_ && face == shownFace_)
        return; // repainting is frequent: refill only when the font changed
    filled_ = true;
    shownFace_ = face;

    QFont gridFont = font();
    if (!face.isEmpty()) gridFont.setFamily(face);
    carac->setFont(gridFont);
    // The caption uses the grid font's family rather than face, so it names the dialog's own font
    // when there is no document.
    setWindowTitle(QStringLiteral("Caractères : ") + gridFont.family());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            carac->item(r, c)->setText(characterTableText(characterTableCode(r, c)));
    QFont big = gridFont;
    big.setPointSize(72);
    visu->setFont(big);
    // The preview is square, sized to the 72-point font's line height plus 8. This replaces the
    // 120 by 120 set in the constructor.
    visu->setFixedSize(visu->fontMetrics().height() + 8, visu->fontMetrics().height() + 8);
}

bool Tcaracteres::eventFilter(QObject* watched, QEvent* event) {
    if (watched == carac->viewport() && event->type() == QEvent::MouseMove)
        caracMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The event is passed on, so the table still handles the move itself.
    return QDialog::eventFilter(watched, event);
}

void Tcaracteres::caracMouseMove(const QPoint& viewportPos) {
    const int row = carac->rowAt(viewportPos.y());
    const int column = carac->columnAt(viewportPos.x());
    // Outside every cell, rowAt or columnAt returns -1, and the preview keeps the last cell.
    if (row < 0 || column < 0) return;
    // Making the hovered cell current is what currentCode, and through it the click handlers,
    // read.
    carac->setCurrentCell(row, column);
    showCell(row, column);
}

void Tcaracteres::showCell(int row, int column) {
    const int code = characterTableCode(row, column);
    visu->setText(characterTableText(code));
    statusCode->setText(QString::number(code));
}

int Tcaracteres::currentCode() const {
    const int row = carac->currentRow();
    const int column = carac->currentColumn();
    // Gives -1 only while no cell is current.
    return row < 0 || column < 0 ? -1 : characterTableCode(row, column);
}

void Tcaracteres::caracClick() {
    if (currentCode() >= 0) statusCode->setText(QString::number(currentCode()));
}

void Tcaracteres::caracDblClick() {
    TRichEdit98* editor = activeEditor_ ? activeEditor_() : nullptr;
    if (!editor || currentCode() < 0) return;
    // characterTableText(0) is empty, so a cell showing code 0 inserts an empty text.
    editor->replaceSelection(characterTableText(currentCode()));
    emit characterInserted();
}

} // namespace nib
