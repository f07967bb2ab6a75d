#include "LinhasPesquisaTabela.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

QString condicao(const QString &campo, bool campoInteiro, const QString &valor)
{
    if (campoInteiro) {
        static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
        if (!digitos.match(valor).hasMatch())
            throw std::invalid_argument("Informe um número para pesquisar neste campo.");
        return campo + QStringLiteral(" >= ") + valor;
    }
    // Only a to z here: the value box has capitalised every letter typed.
    QString padrao = valor;
    for (QChar &c : padrao)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    padrao.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("Upper(") + campo + QStringLiteral(") ") + QStringLiteral(" LIKE ") + u'\'' + padrao
           + QStringLiteral("%'");
}

}  // namespace

QStringList linhasPesquisaTabela(const QStringList &colunas, const QString &tabela, const QString &campo,
                                 bool campoInteiro, const QString &valor)
{
    return {QStringLiteral("SELECT ") + colunas.join(u','), QStringLiteral("  FROM ") + tabela,
            QStringLiteral(" WHERE "), condicao(campo, campoInteiro, valor), QStringLiteral(" ORDER BY ") + campo};
}
