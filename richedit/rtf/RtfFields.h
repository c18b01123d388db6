#pragma once
// Field instructions: the target of a HYPERLINK field, and the instruction for a link.

#include <QString>

namespace nib::rtf {

// The link target of a HYPERLINK instruction ("#name" for a \l bookmark), or empty.
QString hyperlinkTarget(const QString& instruction);

// The instruction of a HYPERLINK field to a target.
QString hyperlinkInstruction(const QString& target);

} // namespace nib::rtf
