#pragma once

#include <QString>

class QLineEdit;

// What the routing window and the movement viewer share beside their forms.

// Gives the object its name.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Makes a read-only line of the dossier's panel show its text in capitals,
// from its beginning.
void campoMaiusculo(QLineEdit *edit);
