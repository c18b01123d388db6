// Spelling in the main window: the layer every page's editor gets, the context menu's
// suggestions, "Ignorer tout", "Ajouter au dictionnaire", "Langue" and the switch.
#include "app/SettingsFile.h"
#include "app/TForm1.h"
#include "dialogs/Tprefs.h"
#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/SpellLayer.h"
#include "editing/spelling/WordSplit.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "richedit/TRichEdit98.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>

namespace nib {

namespace {

// Searches direct children only; attachSpelling relies on it so an editor never gets a second
// layer.
SpellLayer* layerOf(const TRichEdit98& editor) {
    return editor.findChild<SpellLayer*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void TForm1::setupSpelling() {
    // One checker is shared by every page's layer and by the menus built here.
    spellChecker_ = std::make_shared<SpellChecker>();
    Orthographe1 = new QAction(QStringLiteral("Vérification orthographique"), this);
    Orthographe1->setCheckable(true);
    Orthographe1->setChecked(true);
    // The switch stores its state in settings and enables or disables the layer of every open
    // page.
    connect(Orthographe1, &QAction::toggled, this, [this](bool on) {
        settings.spelling = on;
        for (TDocumentPage* page : PageControl1->pages())
            if (SpellLayer* layer = layerOf(*page->editor())) layer->setEnabled(on);
    });
    Langue1 = new QMenu(QStringLiteral("Langue"), this);
    // Filled as it opens: the installed dictionaries, the active page's one ticked.
    connect(Langue1, &QMenu::aboutToShow, this, [this] {
        Langue1->clear();
        const TRichEdit98* e = activeEditor();
        SpellLayer* layer = e ? layerOf(*e) : nullptr;
        auto* group = new QActionGroup(Langue1);
        for (const QString& lang : spellChecker_->languages()) {
            QAction* a = Langue1->addAction(lang);
            a->setCheckable(true);
            a->setActionGroup(group);
            // A language is ticked when the active layer's language resolves to it. With no active
            // editor, none is ticked and choosing one does nothing.
            a->setChecked(layer && spellChecker_->resolve(layer->language()) == lang);
            connect(a, &QAction::triggered, this, [layer, lang] {
                if (layer) layer->setLanguage(lang);
            });
        }
        if (spellChecker_->languages().isEmpty())
            Langue1->addAction(QStringLiteral("(aucun dictionnaire)"))->setEnabled(false);
    });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Orthographe1);
    PopupMenu1->addMenu(Langue1);
}

void TForm1::attachSpelling(TRichEdit98& editor) {
    if (layerOf(editor)) return;
    auto* layer = new SpellLayer(editor, spellChecker_, settings.spellLanguage);
    // A new layer starts in the switch's current state.
    layer->setEnabled(Orthographe1->isChecked());
}

// The items added for the previous popup are taken out first and destroyed later by the event
// loop, so each popup shows only the word under viewportPos. Nothing is added when the editor has
// no layer or the position is not on a misspelling.
void TForm1::spellingMenuFor(TRichEdit98& editor, const QPoint& viewportPos) {
    for (QAction* a : spellingItems) {
        PopupMenu1->removeAction(a);
        a->deleteLater();
    }
    spellingItems.clear();
    SpellLayer* layer = layerOf(editor);
    if (!layer) return;
    const std::optional<Misspelling> m =
        layer->misspellingAt(editor.cursorForPosition(viewportPos).position());
    if (!m) return;

    // Items go before the menu's first own action, so they appear at the top in the order added,
    // with the separator last. On an empty menu the anchor is null and they are appended.
    QAction* first = PopupMenu1->actions().value(0);
    const auto add = [&](const QString& caption, auto&& handler) {
        auto* a = new QAction(caption, PopupMenu1);
        // Each handler runs through guarded; the dictionary item throws NibError when the personal
        // list cannot be written.
        connect(a, &QAction::triggered, this, [handler] { guarded(handler); });
        PopupMenu1->insertAction(first, a);
        spellingItems.append(a);
        return a;
    };
    TRichEdit98* e = &editor;
    // Copied by value into the handlers, so they keep its start, length and word after the menu
    // closes.
    const Misspelling word = *m;
    const QStringList suggestions = spellChecker_->suggestions(word.language, word.word, 8);
    for (const QString& s : suggestions) {
        const QString replacement = replacementKeepingPrefix(word.word, s);
        QAction* a = add(replacement, [e, word, replacement] {
            // The word is checked again: the text may have moved since the menu opened.
            e->select(word.start, word.length);
            // If the text at that range no longer equals the word, for example after typing,
            // nothing is replaced.
            if (e->selText() != word.word) return;
            e->replaceSelection(replacement);
        });
        QFont bold = a->font();
        bold.setBold(true);
        a->setFont(bold);
    }
    if (suggestions.isEmpty()) add(QStringLiteral("(aucune suggestion)"), [] {})->setEnabled(false);
    // The ignore list lives in the shared checker, so every page's layer is rechecked, not just
    // this editor's.
    add(QStringLiteral("Ignorer tout"), [this, word] {
        spellChecker_->ignoreAll(word.word);
        for (TDocumentPage* page : PageControl1->pages())
            if (SpellLayer* l = layerOf(*page->editor())) l->recheck();
    });
    add(QStringLiteral("Ajouter au dictionnaire"), [this, word] {
        // Pages are rechecked even when writing failed, before the error is thrown.
        const bool written = spellChecker_->addToPersonal(word.word);
        for (TDocumentPage* page : PageControl1->pages())
            if (SpellLayer* l = layerOf(*page->editor())) l->recheck();
        if (!written)
            throw NibError(QStringLiteral("Impossible d'écrire dans %1")
                               .arg(SpellChecker::defaultPersonalWordsPath()));
    });
    auto* separator = new QAction(PopupMenu1);
    separator->setSeparator(true);
    PopupMenu1->insertAction(first, separator);
    spellingItems.append(separator);
}

// The settings hold the switch and the default language; the dialog lists the installed
// dictionaries.
void TForm1::applySpellingSettings() {
    Orthographe1->setChecked(settings.spelling);
    // Loaded while the window comes up, not when the first document is opened.
    if (settings.spelling) spellChecker_->preload(settings.spellLanguage);
    // Cleared first so repeated calls do not list a dictionary twice.
    prefs->langue->clear();
    prefs->langue->addItems(spellChecker_->languages());
}

// Compares raw language strings: with old default fr and new de, a page on fr moves to de while a
// page set to en stays on en.
void TForm1::applySpellingPreferences(const QString& previousLanguage) {
    // Pages still on the old default follow the new one; a page given its own keeps it.
    for (TDocumentPage* page : PageControl1->pages())
        if (SpellLayer* l = layerOf(*page->editor()); l && l->language() == previousLanguage)
            l->setLanguage(settings.spellLanguage);
    Orthographe1->setChecked(settings.spelling);
}

} // namespace nib
