#pragma once
// Groups kept as RTF (headers, footers, footnotes, destinations the reader does not know)
// name fonts and colours by their number in the table of the file they came from. The
// reader renumbers them into lists kept with the document; the writer renumbers them
// into the tables it writes.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace nib::rtf {

enum class TableKind { Font, Color };

// The group with the parameter of each font word (\f \af) and colour word (\cf \cb
// \highlight \chcbpat) replaced by what renumber returns for it.
QByteArray renumberGroup(QByteArrayView group,
                         const std::function<int(TableKind table, int number)>& renumber);

} // namespace nib::rtf
