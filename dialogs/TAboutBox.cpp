/*
 * Builds the fixed-size about dialog, all at once, in its constructor. It holds an icon and name
 * heading, the rights and description labels, two link buttons, the terms and version panels, and
 * a close button that accepts the dialog. Each link button carries its target as its caption. Its
 * click handler reads that caption back and opens it through the desktop, in the mail program or
 * the browser. version supplies the number shown, taken from the application or from a fallback.
 */
#include "dialogs/TAboutBox.h"

#include "dialogs/FixedDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace nib {

namespace {

const QString kMail = QStringLiteral("contact@nib-editeur.example");
const QString kWeb = QStringLiteral("https://nib-editeur.example/");
const QString kReleaseDate = QStringLiteral("Publiée le 12 décembre 2026");

// Makes a tool button look like a hyperlink: flat until hovered, with a blue underlined caption
// and a hand cursor. The caption is also what gets opened on click.
QToolButton* linkButton(QWidget* parent, const QString& caption, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0xCC));
    b->setPalette(p);
    QFont f = b->font();
    f.setUnderline(true);
    b->setFont(f);
    return b;
}

// A centred, word-wrapped label in a sunken panel, used for the terms and for the version.
QLabel* sunken(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setMargin(4);
    return l;
}

} // namespace

QString TAboutBox::version() {
    const QString v = QCoreApplication::applicationVersion();
    // Falls back to the fixed number when the application never set a version, so the panel never
    // reads "Version " alone.
    return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, kFixedDialogFlags) {
    setWindowTitle(QStringLiteral("A propos"));
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* column = new QVBoxLayout(panel);

    auto* head = new QHBoxLayout;
    ProgramIcon = new QLabel(panel);
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/icons/nib.svg")).pixmap(32, 32));
    // Fixed to the pixmap's 32 by 32, so the name beside it keeps its place whatever space the
    // layout offers.
    ProgramIcon->setFixedSize(32, 32);
    ProductName = new QLabel(QStringLiteral("Nib"), panel);
    QFont big = ProductName->font();
    big.setPointSize(20);
    big.setBold(true);
    ProductName->setFont(big);
    head->addWidget(ProgramIcon);
    head->addWidget(ProductName);
    head->addStretch();
    column->addLayout(head);

    Copyright = new QLabel(QStringLiteral("© 2026 L'équipe Nib. Tous droits réservés."), panel);
    column->addWidget(Copyright);
    Comments = new QLabel(
        QStringLiteral("Éditeur de texte enrichi : plusieurs documents ouverts à la fois, "
                       "texte de taille illimitée, chiffrement par mot de passe et "
                       "compression des documents."),
        panel);
    Comments->setAlignment(Qt::AlignCenter);
    Comments->setWordWrap(true);
    column->addWidget(Comments);

    SpeedButton1 = linkButton(panel, kMail, QStringLiteral("Ecrire"));
    SpeedButton2 = linkButton(panel, kWeb, QStringLiteral("Télécharger"));
    // Lambdas forward the clicks to the handlers, which are plain members, not slots.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    column->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    column->addWidget(SpeedButton2, 0, Qt::AlignHCenter);

    Panel2 = sunken(panel, QStringLiteral("Ce logiciel est fourni tel quel, sans garantie "
                                          "d'aucune sorte. Vous pouvez l'utiliser et le "
                                          "copier librement ; vos documents restent les "
                                          "vôtres."));
    column->addWidget(Panel2);
    // The release date appears only in this panel's tooltip.
    Panel3 = sunken(panel, QStringLiteral("Version %1").arg(version()));
    Panel3->setToolTip(kReleaseDate);
    Panel3->setCursor(Qt::PointingHandCursor);
    column->addWidget(Panel3, 0, Qt::AlignHCenter);
    outer->addWidget(panel);

    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setText(QStringLiteral("&Fermer"));
    SpeedButton3->setAutoRaise(true);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::accept);
    outer->addWidget(SpeedButton3, 0, Qt::AlignHCenter);
    // Only the width is fixed; the height follows the wrapped texts.
    setFixedWidth(360);
}

void TAboutBox::SpeedButton1Click() {
    // The address comes from the button's caption, so changing the caption changes where mail
    // goes.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + SpeedButton1->text()));
}

void TAboutBox::SpeedButton2Click() {
    // The caption is used as the complete URL.
    QDesktopServices::openUrl(QUrl(SpeedButton2->text()));
}

} // namespace nib
