#pragma once
// The text transformations and the word count. Character classes and case pairs are
// those of the Windows-1252 code page; characters it cannot hold pass through unchanged.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace nib {

// The number of maximal runs of characters that are not word separators.
int CountWords(const QString& text);
// Lower case, then an upper-case first letter at the start and after each space.
QString CapitaliseText(const QString& text);

QString upperCase(const QString& text);
QString lowerCase(const QString& text);

bool isWordSeparator(QChar c);
bool isCapitalisable(QChar c);

// The date in the locale's short format, a space and the time in its long format; the
// date alone at midnight to the second.
QString dateTimeText(const QDateTime& when, const QLocale& locale);

} // namespace nib
