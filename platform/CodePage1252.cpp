/*
 * Maps between Windows-1252 bytes and Unicode, carrying unassigned codes across as the same
 * number, so those bytes round-trip.
 */
#include "platform/CodePage1252.h"

#include "container/Windows1252Table.h"

namespace nib::cp1252 {

QChar toUnicode(unsigned char code) {
    return QChar(windows1252::isUnassigned(code) ? char16_t(code) : windows1252::toUnicode(code));
}

int fromUnicode(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x100 && windows1252::isUnassigned(static_cast<unsigned char>(u))) return u;
    return windows1252::fromUnicode(u);
}

} // namespace nib::cp1252
