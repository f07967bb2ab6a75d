/*
 * Turns a statement written in the institution server's dialect into a Statement cut at each
 * parameter, then binds it in the backend's placeholder style. translate walks the tokens once,
 * splicing in text kept by token index and swapping SYSDATE, function names and a rownum limit
 * through the subclass's hooks. bind then fills the gaps between the pieces.
 */
#include "Dialect.h"

#include "DbError.h"
#include "OracleDialect.h"
#include "OrderedRanges.h"
#include "PostgresDialect.h"
#include "SqlLexer.h"
#include "SqliteDialect.h"
#include "TextComparison.h"

#include <QRegularExpression>

// Pieces and params alternate, with one more piece than params: pieces ["where A = ", " and B = ",
// ""] with fills ["?", "?"] give "where A = ? and B = ?". fills needs an entry for every
// parameter.
QString Statement::text(const QStringList &fills) const
{
    QString out = pieces.value(0);
    for (int i = 0; i < params.size(); ++i)
        out += fills.at(i) + pieces.at(i + 1);
    return out;
}

namespace {

// Token index of the ORDER of the statement's own ORDER BY, or -1.
int orderKeyword(const QVector<SqlToken> &tokens)
{
    // Starts from the token before the one topLevelOrderBy gives and walks back to the nearest
    // ORDER word. With no ORDER BY the result is negative, which callers test with >= 0.
    int i = topLevelOrderBy(tokens) - 1;
    while (i >= 0 && !tokens[i].isWord(QLatin1String("ORDER")))
        --i;
    return i;
}

}  // namespace

std::unique_ptr<Dialect> Dialect::create(ConnectionSettings::Backend backend)
{
    switch (backend) {
    case ConnectionSettings::Backend::Sqlite:
        return std::make_unique<SqliteDialect>();
    case ConnectionSettings::Backend::Postgres:
        return std::make_unique<PostgresDialect>();
    case ConnectionSettings::Backend::Oracle:
        return std::make_unique<OracleDialect>();
    }
    return nullptr;
}

QString Dialect::rangesInOrder(const QString &sql, const CapitalsSearch &search) const
{
    return searchInOrderedRanges(sql, search);
}

bool Dialect::isPlainName(const QString &name)
{
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return plain.match(name).hasMatch();
}

Statement Dialect::translate(const QString &sql, const CapitalsSearch *search, bool inOrder) const
{
    // The merged statement is translated again without a search, so this branch runs once. An
    // empty result falls through, and the search goes as written.
    if (search && inOrder)
        if (const QString ranges = rangesInOrder(sql, *search); !ranges.isEmpty())
            return translate(ranges);

    // The anonymous-block call of a stored procedure.
    static const QRegularExpression block(
        QStringLiteral(R"(^\s*begin\s+([A-Za-z_][A-Za-z0-9_$#.]*)\s*\((.*)\)\s*;\s*end\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch call = block.match(sql);
    if (call.hasMatch()) {
        // For "begin PKG.PROC(:A, :B); end;" the arguments ":A, :B" become their own statement.
        // The marker's position splits the backend's wrapper: its head joins the first piece and
        // its tail the last, so the argument parameters keep their slots.
        Statement args = translate(call.captured(2));
        const QString mark = QStringLiteral("\x01");
        const QString wrapped = procedureCall(call.captured(1), mark);
        const int at = wrapped.indexOf(mark);
        args.pieces.first().prepend(wrapped.left(at));
        args.pieces.last().append(wrapped.mid(at + 1));
        return args;
    }

    const QVector<SqlToken> tokens = tokenizeSql(sql);
    // Text added before and after tokens: a LIKE's escape clause, and the
    // range beside a search's condition that lets an index serve it.
    QHash<int, QString> before, after;
    if (!likeWithoutEscape().isEmpty())
        for (const LikePattern &like : likesWithoutEscape(tokens))
            after[like.last] += likeWithoutEscape();
    QString rangeAtEnd;
    if (const QString range = search ? capitalsRange(*search) : QString(); !range.isEmpty()) {
        // The condition ends the statement's last AND-chain: one more term
        // there, implied by it, keeps every row.
        const int orderBy = orderKeyword(tokens);
        // Before ORDER the range still belongs to the WHERE chain; with no ORDER BY it is added at
        // the very end.
        if (orderBy >= 0)
            before[orderBy] += QStringLiteral("AND (") + range + QStringLiteral(") ");
        else
            rangeAtEnd = QStringLiteral(" AND (") + range + u')';
        const int key = firstOrderKey(tokens);
        if (key >= 0)
            before[key] += orderKeyBesideRange();
    }
    Statement st;
    QString current;
    int limit = -1;
    int lastSolid = -1;
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken &tok = tokens[i];
        if (i > 0)
            current += after.value(i - 1);
        current += before.value(i);
        // lastSolid is the nearest earlier token that is neither space nor comment, used to tell a
        // select-list item.
        if (i > 0 && tokens[i - 1].kind != SqlToken::Space && tokens[i - 1].kind != SqlToken::Comment)
            lastSolid = i - 1;
        if (tok.kind == SqlToken::Parameter) {
            st.pieces << current;
            current.clear();
            st.params << tok.text.toUpper();
            continue;
        }
        if (tok.kind != SqlToken::Word) {
            current += tok.text;
            continue;
        }
        const QString upper = tok.text.toUpper();
        const int after = nextSolid(tokens, i + 1);
        // SYSDATE followed by "(" is left alone, as a call of a function of that name. In "select
        // sysdate from dual" the item gets the alias, so the row's column stays SYSDATE whatever
        // the backend writes for it.
        if (upper == QLatin1String("SYSDATE") && !(after >= 0 && tokens[after].isSymbol(u'('))) {
            current += sysdate();
            // A select-list item keeps the column name the server gives it.
            const bool listItem = lastSolid >= 0
                                  && (tokens[lastSolid].isWord(QLatin1String("SELECT"))
                                      || tokens[lastSolid].isSymbol(u','))
                                  && (after < 0 || tokens[after].isSymbol(u',')
                                      || tokens[after].isWord(QLatin1String("FROM")));
            if (listItem && sysdate() != QLatin1String("SYSDATE"))
                current += QStringLiteral(" AS SYSDATE");
        } else if (upper == QLatin1String("ROWNUM") && !keepsRownum()) {
            // "rownum <= N" or "rownum < N": the condition becomes true and
            // the statement keeps its first N rows.
            int j = after;
            QString op;
            while (j >= 0 && tokens[j].kind == SqlToken::Symbol && op.size() < 2
                   && (tokens[j].text == QLatin1String("<") || tokens[j].text == QLatin1String("="))) {
                op += tokens[j].text;
                j = nextSolid(tokens, j + 1);
            }
            // op gathers at most two '<' or '=' symbols, with spaces between allowed. "rownum <
            // 11" gives limit 10 and "rownum <= 10" gives 10; "rownum = 1", or a non-number after
            // the operator, throws.
            if (j < 0 || tokens[j].kind != SqlToken::Number || (op != QLatin1String("<=") && op != QLatin1String("<")))
                throw UsageError(QStringLiteral("Uso de ROWNUM não suportado: %1").arg(sql));
            const int n = tokens[j].text.toInt();
            limit = op == QLatin1String("<") ? n - 1 : n;
            current += QStringLiteral("1=1");
            i = j;
        } else if (after >= 0 && tokens[after].isSymbol(u'(')) {
            const QString renamed = functionName(upper);
            current += renamed.isEmpty() ? tok.text : renamed;
        } else {
            current += tok.text;
        }
    }
    // The loop adds after[i - 1] only when a token follows, so the last token's text is added
    // here.
    current += after.value(int(tokens.size()) - 1) + rangeAtEnd;
    if (limit >= 0) {
        // rownum filters before sorting while LIMIT counts sorted rows, so the two would give
        // different rows.
        if (topLevelOrderBy(tokens) >= 0)
            throw UsageError(QStringLiteral("ROWNUM com ORDER BY não é suportado: %1").arg(sql));
        // Trailing spaces and semicolons go so that LIMIT lands inside the statement; qMax turns
        // "rownum < 0" (limit -1) into LIMIT 0.
        while (!current.isEmpty() && (current.back().isSpace() || current.back() == u';'))
            current.chop(1);
        current += QStringLiteral(" LIMIT %1").arg(qMax(limit, 0));
    }
    st.pieces << current;
    return st;
}

BoundStatement Dialect::bind(const Statement &statement, const QVariantHash &values) const
{
    BoundStatement bound;
    QStringList fills;
    for (const QString &name : statement.params) {
        switch (binding()) {
        // Each occurrence gets its own slot and value, so a name used twice is bound twice. A name
        // missing from values binds an invalid QVariant.
        case Binding::Positional:
            fills << QStringLiteral("?");
            bound.values << values.value(name);
            break;
        case Binding::Named:
            fills << u':' + name;
            if (!bound.names.contains(name)) {
                bound.names << name;
                bound.values << values.value(name);
            }
            break;
        case Binding::Numbered: {
            // The first use of a name takes the next number: params [A, B, A] give $1, $2, $1 with
            // values [A, B].
            int number = bound.names.indexOf(name);
            if (number < 0) {
                number = int(bound.names.size());
                bound.names << name;
                bound.values << values.value(name);
            }
            // A space keeps "$n" from joining a word before it into one name.
            const QString &before = statement.pieces.at(fills.size());
            const bool joins = !before.isEmpty() && (before.back().isLetterOrNumber() || before.back() == u'_');
            fills << (joins ? QStringLiteral(" $") : QStringLiteral("$")) + QString::number(number + 1);
            break;
        }
        }
    }
    bound.text = statement.text(fills);
    return bound;
}

QString Dialect::codigoGeradoSql(const QString &tabela, const QString &chave, const QString &) const
{
    // For ("PROCESSOS", "CODPROCESSO") this reads "select max(CODPROCESSO) CODIGO from PROCESSOS";
    // the sequence name is not used here.
    return QStringLiteral("select max(%1) CODIGO from %2").arg(chave, tabela);
}

QString Dialect::processoGravadoSql() const
{
    return QStringLiteral("select max(CODPROCESSO) CODIGO from VORN_PROCESSOS\n"
                          " where CODUNIDADE = :pCODUNIDADE and NRPROCESSO = :pNRPROCESSO and ANO = :pANO");
}
