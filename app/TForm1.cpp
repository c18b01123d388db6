// The main window's frame: creation, first showing, the command line, resizing and
// destruction.
#include "app/TForm1.h"

#include "editing/Trruler.h"
#include "platform/HandlerGuard.h"
#include "richedit/TRichEdit98.h"
#include "workspace/Autosaver.h"
#include "workspace/PathRules.h"
#include "workspace/RecoveryFolder.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QApplication>

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace nib {

// The build steps make the toolbars, fontname and Quitter1 that FormCreate uses, so FormCreate
// runs last.
TForm1::TForm1(QStringList arguments, QWidget* parent)
    : QMainWindow(parent), commandLine(std::move(arguments)) {
    setWindowTitle(QStringLiteral("Nib"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nib.svg")));
    setMinimumSize(300, 200);
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    buildMenus();
    buildToolbars();
    buildStatusBar();
    buildCentralArea();
    wireHandlers();
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
    // Copies in flight are finished while this run still holds its folder.
    delete autosaver_;
}

// The ruler sits on top and starts hidden. Below it, a stacked layout holds the page control
// (index 0, shown first) and the big title panel (index 1). Stretch 1 gives the stack all
// remaining height.
void TForm1::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    rruler1 = new Trruler(central);
    rruler1->hide();
    column->addWidget(rruler1);

    auto* stackHolder = new QWidget(central);
    auto* stack = new QStackedLayout(stackHolder);
    PageControl1 = new TPageControl(stackHolder);
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(12);
    PageControl1->tabBar()->setFont(tabFont);
    stack->addWidget(PageControl1);

    Panel1 = new QLabel(QStringLiteral("Nib"), stackHolder);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont panelFont(QStringLiteral("Arial"));
    panelFont.setPixelSize(96);
    panelFont.setBold(true);
    Panel1->setFont(panelFont);
    Panel1->setAutoFillBackground(true);
    stack->addWidget(Panel1);
    column->addWidget(stackHolder, 1);

    setCentralWidget(central);
}

TDocumentPage* TForm1::activePage() const {
    return PageControl1->activePage();
}
TRichEdit98* TForm1::activeEditor() const {
    return PageControl1->activeEditor();
}

void TForm1::FormCreate() {
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, Qt::yellow);
    tips.setColor(QPalette::ToolTipText, Qt::black);
    // QToolTip's palette is application-wide, so every tooltip turns yellow on black, not only
    // this window's.
    QToolTip::setPalette(tips);
    for (QToolBar* bar : {ToolBar1, ToolBar2, ToolBar3})
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a)) w->setToolTipDuration(10000);

    LoadFontNames();
    applyDesktopPalette();
    UpdateCommandStates();
    FileCorrupt = false;
    Quitter1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    // Centres a 900 by 650 window on the primary screen's available area. RestoreWindowPlacement
    // runs afterwards and may replace this.
    resize(900, 650);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    CreateShellComponents();
    RestoreWindowPlacement();
}

// Names are cut to 31 characters before duplicates are removed. Two families that differ only
// after the 31st character therefore appear once, and the list is sorted without regard to case.
void TForm1::LoadFontNames() {
    QStringList families = QFontDatabase::families();
    for (QString& f : families)
        f.truncate(31);
    families.removeDuplicates();
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    fontname->clear();
    fontname->addItems(families);
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    guarded([this] { FormShow(); });
}

// Runs on every show event. restoreMark uses up one show, the return from the notification area.
// shownOnce_ keeps the rest to the first show.
void TForm1::FormShow() {
    if (restoreMark) {
        restoreMark = false;
        return;
    }
    if (shownOnce_) return;
    shownOnce_ = true;
    // Settings come first because recovery and the session depend on them. Both run before the
    // command line, so its blank-page check sees the pages they restored.
    ApplySettings();
    Panel1->setText(applicationTitle);
    setWindowTitle(applicationTitle);
    setAcceptDrops(true);
    startRecovery();
    reopenSession();
    runCommandLine();
}

void TForm1::runCommandLine() {
    if (commandLine.isEmpty()) {
        // Pages brought back from a crash or the last session take the blank page's place.
        if (openBlankPageAtStart() && PageControl1->pageCount() == 0) {
            Nouveau1Click();
            if (TRichEdit98* e = activeEditor()) e->setFocus();
        }
        return;
    }
    // "-fs" maximises only as the first argument. Elsewhere it is just skipped, and every other
    // argument is opened in its own guarded call.
    if (commandLine.first() == QLatin1String("-fs")) showMaximized();
    for (const QString& argument : commandLine) {
        if (argument == QLatin1String("-fs")) continue;
        guarded([&] { OpenByExtension(argument, extensionOf(argument)); });
    }
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TForm1::FormResize() {
    sbar->update();
    // Re-runs the selection handler so the active page's status follows the new size.
    if (TRichEdit98* e = activeEditor()) EditorSelectionChange(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    // canClose stays true unless FormCloseQuery ran and returned false, and only then is the close
    // refused.
    bool canClose = true;
    guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        e->ignore();
        return;
    }
    guarded([this] { FormClose(); });
    e->accept();
}

void TForm1::Quitter1Click() {
    close();
}

void TForm1::FormDestroy() {
    // Goes from the last index down, so the indices still to visit keep naming the same pages as
    // pages are removed.
    for (int i = PageControl1->pageCount() - 1; i >= 0; --i)
        PageControl1->removePage(PageControl1->page(i));
}

void TForm1::dragEnterEvent(QDragEnterEvent* e) {
    // acceptDrops is first set in FormShow, so drags are refused until the first showing.
    if (acceptDrops() && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e) {
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    e->acceptProposedAction();
    guarded([&] { filesDropped(paths); });
}

} // namespace nib
