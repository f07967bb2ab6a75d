#pragma once

class QLocale;
class QTranslator;

// Loads Qt's own translations for a language (the texts of the standard file
// and print dialogs, the context menus, the standard buttons) from Qt's
// translations folder and installs them in the application. Returns the
// translator, owned by the application, or null when Qt has none for that
// language (English needs none). The program's own texts are not affected:
// they are written in Portuguese, or set explicitly where a box shows English.
QTranslator *InstalaTraducoesDoQt(const QLocale &locale);
