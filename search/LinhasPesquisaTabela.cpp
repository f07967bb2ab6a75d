/*
 * Builds the table picker's search statement and the matching capitals comparison. An integer
 * column is compared with >= against digits only. Any other column is matched by prefix with LIKE
 * on its upper-cased value. buscaTabela gives the same capitalised prefix only for String columns.
 */
#include "LinhasPesquisaTabela.h"

#include "data/Errors.h"

#include <QRegularExpression>

namespace {

// The pattern's text: only a to z here, the value box having capitalised every letter typed.
QString padraoMaiusculo(QString valor)
{
    for (QChar &c : valor)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return valor;
}

QString condicao(const QString &campo, bool campoInteiro, const QString &valor)
{
    if (campoInteiro) {
        static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
        // An empty value, "-3" or "12a" throws, because the number is written into the statement
        // unquoted.
        if (!digitos.match(valor).hasMatch())
            throw ValidationError(QStringLiteral("Informe um número para pesquisar neste campo."));
        // Typing 150 gives campo >= 150, and the ORDER BY starts the rows at the typed number.
        return campo + QStringLiteral(" >= ") + valor;
    }
    QString padrao = padraoMaiusculo(valor);
    padrao.replace(u'\'', QStringLiteral("''"));
    // Typing o'b gives Upper(campo)  LIKE 'O''B%'.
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

std::optional<CapitalsSearch> buscaTabela(const QString &campo, FieldType tipo, const QString &valor)
{
    if (tipo != FieldType::String)
        return std::nullopt;
    // The pattern is capitalised and given its %, matching the condition's LIKE text.
    return CapitalsSearch{campo, padraoMaiusculo(valor) + u'%', true};
}
