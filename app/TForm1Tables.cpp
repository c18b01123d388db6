// Tables: inserting one, and the context menu's commands on the caret's table.
#include "app/TForm1.h"

#include "editing/TableCommands.h"
#include "platform/Prompter.h"
#include "richedit/TRichEdit98.h"

#include <QAction>

namespace nib {

namespace {

// Pairs a pointer to one of the window's QAction members with its command, so tableMenuPopup can
// treat all eight items in one loop.
struct TableItem {
    QAction* TForm1::*action;
    TableCommand command;
};

constexpr TableItem kTableItems[] = {
    {&TForm1::LigneDessus1, TableCommand::RowAbove},
    {&TForm1::LigneDessous1, TableCommand::RowBelow},
    {&TForm1::ColonneGauche1, TableCommand::ColumnLeft},
    {&TForm1::ColonneDroite1, TableCommand::ColumnRight},
    {&TForm1::SupprimerLigne1, TableCommand::DeleteRow},
    {&TForm1::SupprimerColonne1, TableCommand::DeleteColumn},
    {&TForm1::Fusionner1, TableCommand::Merge},
    {&TForm1::Scinder1, TableCommand::Split},
};

// A null editor makes every table command a no-op.
void run(TRichEdit98* editor, TableCommand command) {
    if (editor) runTableCommand(*editor, command);
}

} // namespace

void TForm1::InsrerTableau1Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    // The dialog starts from the last confirmed size; cancelling leaves lastTableSize unchanged.
    const std::optional<TableSize> size = prompter().tableSize(lastTableSize);
    if (!size) return;
    lastTableSize = *size;
    insertTable(*e, size->rows, size->columns);
    e->setFocus();
}

void TForm1::LigneDessus1Click() {
    run(activeEditor(), TableCommand::RowAbove);
}
void TForm1::LigneDessous1Click() {
    run(activeEditor(), TableCommand::RowBelow);
}
void TForm1::ColonneGauche1Click() {
    run(activeEditor(), TableCommand::ColumnLeft);
}
void TForm1::ColonneDroite1Click() {
    run(activeEditor(), TableCommand::ColumnRight);
}
void TForm1::SupprimerLigne1Click() {
    run(activeEditor(), TableCommand::DeleteRow);
}
void TForm1::SupprimerColonne1Click() {
    run(activeEditor(), TableCommand::DeleteColumn);
}
void TForm1::Fusionner1Click() {
    run(activeEditor(), TableCommand::Merge);
}
void TForm1::Scinder1Click() {
    run(activeEditor(), TableCommand::Split);
}

void TForm1::tableMenuPopup() {
    const TRichEdit98* e = activeEditor();
    // Outside a table, the separator and every item are hidden. Inside one, an item is enabled
    // only when tableCommandApplies. The short-circuit on inTable keeps e non-null wherever it is
    // dereferenced below.
    const bool inTable = e && tableAtCaret(*e);
    TableauSep1->setVisible(inTable);
    for (const TableItem& item : kTableItems) {
        QAction* a = this->*item.action;
        a->setVisible(inTable);
        a->setEnabled(inTable && tableCommandApplies(*e, item.command));
    }
}

} // namespace nib
