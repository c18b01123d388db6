#pragma once
// The index of a recovery folder: the pages kept there, in their order, with what the
// window showed of each, and which page was current. Read back after a crash, so every
// field is checked: a damaged or hand-made index must not name files outside its folder.

#include "formats/DocumentForm.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace nib {

struct RecoveredPage {
    QString file;    // the copy's name in the folder: "<number>.rtf" or "<number>.nib"
    QString caption; // the page's title: its file name, or "sans titre<n>"
    QString path;    // the document's own file, absolute; empty while untitled
    DocumentForm form = DocumentForm::PlainText;

    bool operator==(const RecoveredPage&) const = default;
};

struct RecoveryIndex {
    QList<RecoveredPage> pages;
    int current = -1; // index into pages; -1 when none of them was current

    bool operator==(const RecoveryIndex&) const = default;
};

// The name of a page's copy: protected documents keep the container form.
QString recoveryFileName(int number, DocumentForm form);

QByteArray indexBytes(const RecoveryIndex& index);
// nullopt when the bytes are not an index this program wrote.
std::optional<RecoveryIndex> parseIndex(const QByteArray& bytes);

} // namespace nib
