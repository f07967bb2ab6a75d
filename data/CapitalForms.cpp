/*
 * Helpers for matching text by its capitals in statements: every form of a capital, the text just
 * past a prefix, and a quoted literal. The forms come from a table built by one scan of every code
 * point.
 */
#include "CapitalForms.h"

#include <QChar>
#include <QMultiHash>
#include <algorithm>

namespace {

// Every character that is not its own capital, under its capital. Built once.
const QMultiHash<char32_t, char32_t> &smallForms()
{
    static const QMultiHash<char32_t, char32_t> forms = [] {
        QMultiHash<char32_t, char32_t> f;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const char32_t upper = QChar::toUpper(c);
            if (upper != c)
                f.insert(upper, c);
        }
        return f;
    }();
    return forms;
}

}  // namespace

QList<char32_t> formsOfCapital(char32_t capital)
{
    QList<char32_t> forms = smallForms().values(capital);
    if (QChar::toUpper(capital) == capital)
        forms << capital;
    std::sort(forms.begin(), forms.end());
    return forms;
}

QString followingText(const QString &prefix)
{
    QList<uint> characters = prefix.toUcs4();
    uint &last = characters.last();
    // 0xD7FF steps to 0xE000, past the surrogate range, which holds no characters; so "ab" gives
    // "ac".
    last = last == 0xD7FF ? 0xE000 : last + 1;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size());
}

QString textLiteral(QString text)
{
    text.replace(u'\'', QLatin1String("''"));
    return u'\'' + text + u'\'';
}
