/*
 * Turns the state of a file the program only reads into a message, or into an error.
 * problemaDoArquivo checks in a fixed order and stops at the first problem it finds. exigeArquivo
 * raises that same message as DbError. soDoDono looks only at the file's permission bits.
 */
#include "ArquivoLocal.h"

#include "DbError.h"

#include <QDir>
#include <QFileInfo>

namespace ArquivoLocal {

QString problemaDoArquivo(const QString &path, const QString &what, bool emptyAllowed)
{
    const QFileInfo file(path);
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    QString problem;
    // For a missing file the folder is also looked at, so the message can tell a wrong name from a
    // wrong folder.
    if (!file.exists())
        problem = file.absoluteDir().exists() ? QStringLiteral("não existe")
                                              : QStringLiteral("não existe (a pasta não existe)");
    else if (file.isDir())
        problem = QStringLiteral("é uma pasta, não um arquivo");
    else if (!file.isReadable())
        problem = QStringLiteral("não pode ser lido (sem permissão de leitura)");
    else if (file.size() == 0 && !emptyAllowed)
        problem = QStringLiteral("está vazio");
    else
        return {};
    // The message reads as one sentence: the role, the absolute path in the platform's separators,
    // then the problem, ending with a period.
    return QStringLiteral("%1 %2 %3.").arg(what, name, problem);
}

void exigeArquivo(const QString &path, const QString &what, bool emptyAllowed)
{
    const QString problema = problemaDoArquivo(path, what, emptyAllowed);
    if (!problema.isEmpty())
        throw DbError(problema);
}

bool soDoDono(const QString &path)
{
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    return !(QFileInfo(path).permissions() & others);
}

}  // namespace ArquivoLocal
