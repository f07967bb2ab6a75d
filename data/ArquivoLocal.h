#pragma once

#include <QString>

// Checks of a file that the program reads and never creates (the settings
// file, the embedded database). A problem is told by a message naming the
// file and what is wrong with it; `what` names its role, as in
// "O banco de dados".
namespace ArquivoLocal {

// What keeps the file from being read, or nothing: it must exist, be no
// folder, be readable and, unless allowed, not be empty.
QString problemaDoArquivo(const QString &path, const QString &what, bool emptyAllowed = false);
// The same for the database's own file: throws DbError with the problem.
void exigeArquivo(const QString &path, const QString &what, bool emptyAllowed = false);

// The file can be read by its owner only (no rights for the group or others).
bool soDoDono(const QString &path);

}  // namespace ArquivoLocal
