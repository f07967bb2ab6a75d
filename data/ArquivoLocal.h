#pragma once

#include <QString>

// Checks of a file that the program reads and never creates (the settings
// file, the embedded database). Each throws DbError with a message naming
// the file and what is wrong with it; `what` names its role, as in
// "O banco de dados".
namespace ArquivoLocal {

// The file exists, is no folder, can be read and, unless allowed, is not empty.
void exigeArquivo(const QString &path, const QString &what, bool emptyAllowed = false);

// The file can be read by its owner only (no rights for the group or others).
bool soDoDono(const QString &path);

}  // namespace ArquivoLocal
