// The mail link: the body's line breaks and limit, and fields that arrive whole.
#include "dialogs/MailLink.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

using namespace nib;

namespace {

// Every line, empty ones too, is followed by the escaped pair %0A%0D, line feed before carriage
// return. So "abc" becomes 9 characters, three lines give three breaks, and no lines give an empty
// body rather than a lone break.
TEST(MailBody, LinesEndWithTheEncodedBreak) {
    EXPECT_EQ(mailBody({}), QString());
    EXPECT_EQ(mailBody({QStringLiteral("abc")}), QStringLiteral("abc%0A%0D"));
    EXPECT_EQ(mailBody({QStringLiteral("a"), QString(), QStringLiteral("b")}),
              QStringLiteral("a%0A%0D%0A%0Db%0A%0D"));
}

// The cut keeps only whole escapes. With 1794 letters, the 6-character break makes 1800. With 1795
// letters only the 3-character "%0A" still fits, giving 1798. After 1798 letters an "&" needs 3
// more, and 1801 drops it. After 1795 letters "é" needs 6, and 1801 drops both of its escapes and
// the break after them.
TEST(MailBody, IsCutAt1800CharactersWithoutSplittingAnEscape) {
    struct Case {
        const char* name;
        QStringList lines;
        QString expected;
    } cases[] = {
        // 1794 letters and their break make 1800 exactly: whole.
        {"exactly 1800",
         {QString(1794, QLatin1Char('a'))},
         QString(1794, QLatin1Char('a')) + QStringLiteral("%0A%0D")},
        // 1795 letters make 1801: the break is cut, but only whole escapes stay.
        {"1801 in the break",
         {QString(1795, QLatin1Char('a'))},
         QString(1795, QLatin1Char('a')) + QStringLiteral("%0A")},
        {"1801 in the text", {QString(1801, QLatin1Char('a'))}, QString(1800, QLatin1Char('a'))},
        // An "&" needs three characters; at 1798 it no longer fits.
        {"escape at the limit",
         {QString(1798, QLatin1Char('a')) + QLatin1Char('&')},
         QString(1798, QLatin1Char('a'))},
        // "é" is two escaped bytes: both or neither.
        {"character at the limit",
         {QString(1795, QLatin1Char('a')) + QStringLiteral("é")},
         QString(1795, QLatin1Char('a'))},
    };
    for (const Case& c : cases) {
        // Each body must stay within kMailBodyLimit as well as match its expected text, so an
        // overlong result fails even where the expectation itself were off.
        SCOPED_TRACE(c.name);
        const QString body = mailBody(c.lines);
        EXPECT_LE(body.size(), kMailBodyLimit);
        EXPECT_EQ(body, c.expected);
    }
}

TEST(MailLink, KeepsItsOrderAndEmptyFields) {
    // Blank fields still appear: Subject, cc and body always follow in that order, and a body that
    // is already escaped is copied in unchanged.
    EXPECT_EQ(mailLink({}, {}, {}, {}), QStringLiteral("mailto:?Subject=&cc=&body="));
    EXPECT_EQ(mailLink(QStringLiteral("a@b.fr"), QStringLiteral("Bonjour"),
                       QStringLiteral("c@d.fr"), QStringLiteral("abc%0A%0D")),
              QStringLiteral("mailto:a@b.fr?Subject=Bonjour&cc=c@d.fr&body=abc%0A%0D"));
}

TEST(MailLink, FieldsWithReservedCharactersArriveWhole) {
    const QString subject = QStringLiteral("Devis & facture ? n°#12 à 50% près");
    const QString to = QStringLiteral("jean+devis@exemple.fr");
    const QString cc = QStringLiteral("a@b.fr, c&d@e.fr");
    const QString body = mailBody({QStringLiteral("x=1&y=2 #3")});
    // The link is parsed back strictly. Any reserved character left bare in a field, such as "&",
    // "?", "#" or "%", would split the query, start a fragment or break an escape, and the checks
    // below would fail.
    const QUrl url =
        QUrl::fromEncoded(mailLink(to, subject, cc, body).toLatin1(), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), to);
    EXPECT_TRUE(url.fragment().isEmpty());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), subject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), cc);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("x=1&y=2 #3\n\r"));
}

} // namespace
