/*
 * Builds the preferences form and carries a UserSettings through it. edit() loads the settings
 * into the controls and runs the dialog modally. On acceptance it returns a copy with the form's
 * values written over it; on cancel it returns nothing. The read-only line edit Edit1 serves as a
 * live sample: its font holds the chosen family and styles, and its palette the chosen text and
 * page colours. The font button and the colour grid both update that sample. edited() reads the
 * font and colours back from the sample and the size from the size control, not from the choosers
 * that set them.
 */
#include "dialogs/Tprefs.h"

#include "dialogs/FixedDialog.h"

#include "dialogs/ColorGrid.h"
#include "platform/Prompter.h"
#include "platform/UpDown.h"
#include "richedit/PageColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace nib {

Tprefs::Tprefs(QWidget* parent) : QDialog(parent, kFixedDialogFlags) {
    setWindowTitle(QStringLiteral("Préférences"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    // The groups appear on screen in the order they are built here.
    buildEditorGroup(column);
    buildPrintGroup(column);

    auto* titleGroup = new QGroupBox(QStringLiteral("Titre du programme"), this);
    auto* titleLayout = new QVBoxLayout(titleGroup);
    titre = new QLineEdit(QStringLiteral("Nib"), titleGroup);
    titleLayout->addWidget(titre);
    column->addWidget(titleGroup);

    mtray = new QCheckBox(QStringLiteral("Minimise dans la zone de notification"), this);
    aurl = new QCheckBox(QStringLiteral("Auto-URL"), this);
    aurl->setChecked(true);
    oneinstance = new QCheckBox(QStringLiteral("1 instance"), this);
    oneinstance->setChecked(true);
    oneinstance->setToolTip(QStringLiteral("Nécessite de relancer le programme"));
    for (QCheckBox* box : {mtray, aurl, oneinstance})
        column->addWidget(box);
    buildSpellingControls(column);
    buildRecoveryGroup(column);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Enregistrer"), this);
    BitBtn1->setToolTip(QStringLiteral("Enregistrer les préférences"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuler"), this);
    BitBtn2->setToolTip(QStringLiteral("Sortir sans enregistrer"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    paintSample();
}

void Tprefs::buildSpellingControls(QVBoxLayout* column) {
    orthographe = new QCheckBox(QStringLiteral("Vérification orthographique"), this);
    orthographe->setChecked(true);
    column->addWidget(orthographe);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Langue"), this));
    langue = new QComboBox(this);
    langue->setEditable(false);
    row->addWidget(langue, 1);
    column->addLayout(row);
}

void Tprefs::buildRecoveryGroup(QVBoxLayout* column) {
    auto* group = new QGroupBox(QStringLiteral("Récupération"), this);
    auto* layout = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Copie de secours toutes les"), group);
    autosave = new QSpinBox(group);
    // The range runs from 0 to one day in seconds; at 0 the box shows "jamais" through the special
    // value text.
    autosave->setRange(0, 24 * 3600);
    // The starting value comes from a default-constructed UserSettings; load replaces it with the
    // stored one.
    autosave->setValue(UserSettings().autosaveSeconds);
    autosave->setSuffix(QStringLiteral(" s"));
    autosave->setSpecialValueText(QStringLiteral("jamais"));
    autosave->setToolTip(QStringLiteral("Les documents non enregistrés sont copiés à part, "
                                        "jamais sur leur fichier (0 : jamais)"));
    label->setBuddy(autosave);
    row->addWidget(label);
    row->addWidget(autosave);
    row->addStretch();
    layout->addLayout(row);
    session = new QCheckBox(QStringLiteral("Rouvrir les documents de la dernière session"), group);
    layout->addWidget(session);
    column->addWidget(group);
}

void Tprefs::buildEditorGroup(QVBoxLayout* column) {
    auto* group = new QGroupBox(QStringLiteral("Editeur"), this);
    auto* grid = new QGridLayout(group);

    grid->addWidget(new QLabel(QStringLiteral("Police"), group), 0, 0);
    Edit1 = new QLineEdit(group);
    Edit1->setReadOnly(true); // its text is always the sample font's name
    grid->addWidget(Edit1, 0, 1);
    SpeedButton1 = new QToolButton(group);
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("Choix de la police"));
    grid->addWidget(SpeedButton1, 0, 2);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    grid->addWidget(new QLabel(QStringLiteral("Taille"), group), 1, 0);
    auto* sizeRow = new QHBoxLayout;
    Edit2 = new QLineEdit(QStringLiteral("0"), group);
    Edit2->setMaximumWidth(50);
    UpDown1 = new UpDown(Edit2, 0, 100, group);
    UpDown1->setToolTip(QStringLiteral("Ajuster la taille"));
    sizeRow->addWidget(Edit2);
    sizeRow->addWidget(UpDown1);
    sizeRow->addStretch();
    grid->addLayout(sizeRow, 1, 1, 1, 2);

    ColorGrid1 = new ColorGrid(group);
    grid->addWidget(ColorGrid1, 2, 0, 1, 3);
    connect(ColorGrid1, &ColorGrid::changed, this, [this] { ColorGrid1Change(); });
    grid->addWidget(new QLabel(QStringLiteral("Bouton gauche : couleur texte"), group), 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Bouton droit : couleur fond"), group), 4, 0, 1, 3);

    openpage = new QCheckBox(QStringLiteral("Page vide à l'ouverture du programme"), group);
    openpage->setChecked(true);
    grid->addWidget(openpage, 5, 0, 1, 3);
    column->addWidget(group);
}

void Tprefs::buildPrintGroup(QVBoxLayout* column) {
    auto* group = new QGroupBox(QStringLiteral("Impression"), this);
    auto* row = new QHBoxLayout(group);
    CheckBox1 = new QCheckBox(QStringLiteral("En tête"), group);
    CheckBox2 = new QCheckBox(QStringLiteral("Pied de page"), group);
    row->addWidget(CheckBox1);
    row->addWidget(CheckBox2);
    column->addWidget(group);
}

// Only the family and styles count here; the size comes from fontSize.
QFont Tprefs::sampleFont() const {
    return Edit1->font();
}

void Tprefs::setSampleFont(const QFont& font) {
    // Starting from the sample's current font means only the family and the four styles change,
    // and the sample's own point size stays put.
    QFont sample = Edit1->font();
    sample.setFamily(font.family());
    sample.setBold(font.bold());
    sample.setItalic(font.italic());
    sample.setUnderline(font.underline());
    sample.setStrikeOut(font.strikeOut());
    Edit1->setFont(sample);
    // The text shown is the family name, which is why the edit is read-only.
    Edit1->setText(font.family());
}

void Tprefs::setSampleColors(const QColor& text, const QColor& back) {
    // An invalid text colour becomes black. An invalid background is kept as it is and replaced
    // only when painting.
    textColor_ = text.isValid() ? text : QColor(Qt::black);
    backColor_ = back;
    paintSample();
}

void Tprefs::paintSample() {
    QPalette p = Edit1->palette();
    p.setColor(QPalette::Text, textColor_);
    // The sample shows the page new documents get, whatever the desktop's palette.
    p.setColor(QPalette::Base, backColor_.isValid() ? backColor_ : pageBaseColor());
    Edit1->setPalette(p);
}

int Tprefs::fontSize() const {
    return UpDown1->position();
}

void Tprefs::setFontSize(int points) {
    UpDown1->setPosition(points);
}

std::optional<UserSettings> Tprefs::edit(const UserSettings& settings) {
    load(settings);
    // Any result other than Accepted, including closing the window, gives nullopt.
    if (exec() != QDialog::Accepted) return std::nullopt;
    // Starts from the given settings, so fields the form does not show pass through unchanged.
    return edited(settings);
}

void Tprefs::load(const UserSettings& s) {
    titre->setText(s.title);
    aurl->setChecked(s.autoUrl);
    oneinstance->setChecked(s.instance);
    mtray->setChecked(s.tray);
    CheckBox1->setChecked(s.header);
    CheckBox2->setChecked(s.footer);
    openpage->setChecked(s.blankPage);
    setSampleFont(s.sampleFont());
    setFontSize(s.fontSize);
    // The sample keeps a stored colour even when the grid has no cell for it.
    const QColor text = colorFromProfile(s.textColour);
    const QColor back = colorFromProfile(s.backColour);
    // indexOf gives -1 for a colour outside the palette, which leaves the grid with no chosen
    // cell.
    ColorGrid1->setForegroundIndex(ColorGrid::indexOf(text));
    ColorGrid1->setBackgroundIndex(ColorGrid::indexOf(back));
    // The colours go to the sample after the grid, and from the stored values rather than the
    // grid's, so an off-palette colour is not lost.
    setSampleColors(text, back);
    orthographe->setChecked(s.spelling);
    // A language without its dictionary stays chosen, so the setting survives the run.
    if (langue->findText(s.spellLanguage) < 0 && !s.spellLanguage.isEmpty())
        langue->addItem(s.spellLanguage);
    langue->setCurrentText(s.spellLanguage);
    autosave->setValue(s.autosaveSeconds);
    session->setChecked(s.restoreSession);
}

UserSettings Tprefs::edited(UserSettings s) const {
    s.title = titre->text();
    s.autoUrl = aurl->isChecked();
    s.instance = oneinstance->isChecked();
    s.tray = mtray->isChecked();
    s.header = CheckBox1->isChecked();
    s.footer = CheckBox2->isChecked();
    s.blankPage = openpage->isChecked();
    s.fontName = sampleFont().family();
    s.style = styleWord(sampleFont());
    s.fontSize = fontSize();
    s.textColour = profileFromColor(sampleTextColor());
    s.backColour = profileFromColor(sampleBackColor());
    s.spelling = orthographe->isChecked();
    // An empty choice keeps the language already in s.
    if (!langue->currentText().isEmpty()) s.spellLanguage = langue->currentText();
    s.autosaveSeconds = autosave->value();
    s.restoreSession = session->isChecked();
    return s;
}

void Tprefs::SpeedButton1Click() {
    FontChoice current{sampleFont(), textColor_};
    // The size control wins over the sample font's own size when it is above 0; at 0 the font
    // keeps its own size.
    if (fontSize() > 0) current.font.setPointSize(fontSize());
    const std::optional<FontChoice> chosen = prompter().font(current);
    if (!chosen) return;
    setSampleFont(chosen->font);
    // A chosen font with no point size, such as one sized in pixels where pointSize() is -1, keeps
    // the previous size.
    if (chosen->font.pointSize() > 0) setFontSize(chosen->font.pointSize());
}

void Tprefs::ColorGrid1Change() {
    // A grid without a chosen cell (a stored colour outside the 16) keeps that colour.
    const QColor text = ColorGrid1->foregroundColor();
    const QColor back = ColorGrid1->backgroundColor();
    // Example: with an off-palette text colour the grid's foreground is -1. A right click on a
    // cell then changes only the background and keeps the old text colour.
    setSampleColors(text.isValid() ? text : textColor_, back.isValid() ? back : backColor_);
}

} // namespace nib
