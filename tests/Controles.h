#pragma once

#include <QObject>
#include <QtGlobal>

// The control, action or menu of a window by its objectName, as a person
// finds it by its place: tests reach a window's parts only so. A missing
// name is a fault of the window's wiring and ends the test program.
template <typename T>
T *controle(const QObject *janela, const char *nome)
{
    T *encontrado = janela->findChild<T *>(QLatin1String(nome));
    if (!encontrado)
        qFatal("%s has no %s named %s", qPrintable(janela->objectName()), T::staticMetaObject.className(), nome);
    return encontrado;
}
