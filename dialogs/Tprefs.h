#pragma once
// The preferences dialog. One instance lives as long as the main window; it edits a copy
// of the user's settings and hands it back when the user confirms.

#include "dialogs/UserSettings.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace nib {

class ColorGrid;
class UpDown;

class Tprefs : public QDialog {
    Q_OBJECT
public:
    explicit Tprefs(QWidget* parent = nullptr);

    // "Editeur"
    QLineEdit* Edit1 = nullptr; // sample of the default font and colours
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit2 = nullptr; // size in points
    UpDown* UpDown1 = nullptr;
    ColorGrid* ColorGrid1 = nullptr;
    QCheckBox* openpage = nullptr;
    // "Impression"
    QCheckBox* CheckBox1 = nullptr; // "En tête"
    QCheckBox* CheckBox2 = nullptr; // "Pied de page"
    // "Titre du programme"
    QLineEdit* titre = nullptr;
    QCheckBox* mtray = nullptr;
    QCheckBox* aurl = nullptr;
    QCheckBox* oneinstance = nullptr;
    // Spelling: the default language of pages (items: the installed dictionaries, filled
    // by the main window) and the switch.
    QComboBox* langue = nullptr;
    QCheckBox* orthographe = nullptr;
    // Recovery: seconds between autosaves (0: none) and reopening the last session.
    QSpinBox* autosave = nullptr;
    QCheckBox* session = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Enregistrer"
    QPushButton* BitBtn2 = nullptr; // "Annuler"

    void SpeedButton1Click();
    void ColorGrid1Change();

    // Shows the settings; the settings as the user left them when confirmed ("Enregistrer"),
    // nullopt when cancelled.
    std::optional<UserSettings> edit(const UserSettings& settings);
    // The controls from settings, and settings from the controls (what they do not show
    // is kept from base).
    void load(const UserSettings& settings);
    UserSettings edited(UserSettings base) const;

    // The sample: font name and style, text colour, background colour (invalid: the
    // system window colour). The size is UpDown1's position.
    QFont sampleFont() const;
    void setSampleFont(const QFont& font); // name and style; the text becomes the name
    QColor sampleTextColor() const { return textColor_; }
    QColor sampleBackColor() const { return backColor_; }
    void setSampleColors(const QColor& text, const QColor& back);
    int fontSize() const;
    void setFontSize(int points);

private:
    void buildEditorGroup(QVBoxLayout* column);
    void buildPrintGroup(QVBoxLayout* column);
    void buildSpellingControls(QVBoxLayout* column);
    void buildRecoveryGroup(QVBoxLayout* column);
    void paintSample();

    QColor textColor_ = Qt::black;
    QColor backColor_;
};

} // namespace nib
