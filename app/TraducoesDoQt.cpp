/*
 * The translator is parented to the application object, which must already exist. A failed load
 * deletes it at once, so nothing is left installed.
 */
#include "TraducoesDoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *InstalaTraducoesDoQt(const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Tries the locale's languages in turn: qtbase_pt_BR, then qtbase_pt.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
