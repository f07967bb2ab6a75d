#include "ReportFonts.h"

#include <QFontDatabase>
#include <QHash>

namespace {

const QHash<QString, QString> &compatible()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
    };
    return map;
}

}  // namespace

QString printFamily(const QString &family)
{
    // QFontDatabase lists the installed families only, never fontconfig's
    // aliases, so a missing Arial is not silently replaced by any sans font.
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(family);
    if (it != resolved.constEnd())
        return *it;
    QString chosen = family;
    if (!QFontDatabase::hasFamily(family))
        chosen = compatible().value(family.toLower(), family);
    resolved.insert(family, chosen);
    return chosen;
}
