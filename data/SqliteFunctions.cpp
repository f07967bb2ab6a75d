#include "SqliteFunctions.h"

#include "OracleFormat.h"

#include <QRandomGenerator>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace {

QString argText(sqlite3_value *v)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Plain ASCII, by far the most common text, is capitalised in place.
    const auto *bytes = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = bytes[i] < 0x80;
    if (!ascii) {
        // Each character to its own capital, one to one as the server maps
        // them: "ß" stays "ß" where a full case mapping would give "SS".
        QList<uint> characters = argText(argv[0]).toUcs4();
        for (uint &c : characters)
            c = QChar::toUpper(c);
        resultText(ctx,
                   QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size()));
        return;
    }
    char *upper = static_cast<char *>(sqlite3_malloc(size + 1));
    if (!upper) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    for (int i = 0; i < size; ++i)
        upper[i] = (bytes[i] >= 'a' && bytes[i] <= 'z') ? char(bytes[i] - 32) : char(bytes[i]);
    upper[size] = 0;
    sqlite3_result_text(ctx, upper, size, sqlite3_free);
}

void toCharFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1 || type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        resultText(ctx, argText(argv[0]));
        return;
    }
    const QDateTime when = parseStoredDateTime(argText(argv[0]));
    if (!when.isValid()) {
        sqlite3_result_error(ctx, "ORA-01861: literal does not match format string", -1);
        return;
    }
    resultText(ctx, oracleToChar(when, argText(argv[1])));
}

void toNumberFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default:
        break;
    }
    bool ok = false;
    const QString text = argText(argv[0]).trimmed();
    const double value = text.toDouble(&ok);
    if (!ok) {
        sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
        return;
    }
    if (std::floor(value) == value && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

// Which transaction of which connection is running: a random name of the
// connection and the number of transactions it has ended so far.
struct TransactionId
{
    QByteArray connection = QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    quint64 ended = 0;
};

int transactionEnded(void *id)
{
    ++static_cast<TransactionId *>(id)->ended;
    return 0;  // a commit goes ahead
}

void transactionIdFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *id = static_cast<const TransactionId *>(sqlite3_user_data(ctx));
    const QByteArray text = id->connection + ':' + QByteArray::number(id->ended);
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

int registerSqliteFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Under a name of its own: SQLite's upper (ASCII letters only) stays as
    // SQLite defines it, so that an index on it stays right whichever program
    // writes the file. The dialect writes UPPER as vorn_upper.
    int rc = sqlite3_create_function(db, "vorn_upper", 1, flags, nullptr, upperFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "to_char", 1, flags, nullptr, toCharFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "to_char", 2, flags, nullptr, toCharFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "to_number", 1, flags, nullptr, toNumberFunction, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // The id lives as long as the connection: the function frees it when the
    // connection closes, after the last rollback.
    auto *id = new TransactionId;
    rc = sqlite3_create_function_v2(db, "vorn_transacao", 0, SQLITE_UTF8, id, transactionIdFunction, nullptr, nullptr,
                                    [](void *p) { delete static_cast<TransactionId *>(p); });
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_commit_hook(db, transactionEnded, id);
    sqlite3_rollback_hook(
        db, [](void *p) { transactionEnded(p); }, id);
    return rc;
}

int createSqliteSessionObjects(sqlite3 *db)
{
    // The staff member on whose behalf the connection works (VORN_SESSAO,
    // set after the login) is recorded on the moves written without one.
    // The mark goes with the transaction that wrote it (vorn_transacao()):
    // one left by a transaction that has ended is no longer this one's. Only
    // one transaction writes the embedded file at a time. In a TEMP trigger
    // a table's name finds the connection's own table first, then the file's.
    static const char *const kObjetos = R"(
CREATE TEMP TABLE VORN_PROCESSO_GRAVADO (
  ID INTEGER PRIMARY KEY CHECK (ID = 1),
  CODPROCESSO INTEGER NOT NULL,
  TRANSACAO TEXT NOT NULL
);
CREATE TEMP TRIGGER VORN_PROCESSOS_GRAVADO_INS AFTER INSERT ON main.VORN_PROCESSOS
BEGIN
  INSERT OR REPLACE INTO VORN_PROCESSO_GRAVADO (ID, CODPROCESSO, TRANSACAO)
  VALUES (1, NEW.CODPROCESSO, vorn_transacao());
END;
CREATE TEMP TRIGGER VORN_PROCESSOS_GRAVADO_UPD AFTER UPDATE ON main.VORN_PROCESSOS
BEGIN
  INSERT OR REPLACE INTO VORN_PROCESSO_GRAVADO (ID, CODPROCESSO, TRANSACAO)
  VALUES (1, NEW.CODPROCESSO, vorn_transacao());
END;
CREATE TEMP VIEW VORN_PROC_TRAMITACAO_INICIAL AS SELECT NULL AS P_CODUSUARIO, NULL AS P_CODSETOR WHERE 0;
CREATE TEMP TRIGGER VORN_PROC_TRAMITACAO_INICIAL_CORPO INSTEAD OF INSERT ON VORN_PROC_TRAMITACAO_INICIAL
BEGIN
  SELECT RAISE(ABORT, 'VORN_PROC_TRAMITACAO_INICIAL: nenhum processo gravado nesta transação')
   WHERE NOT EXISTS (SELECT 1 FROM VORN_PROCESSO_GRAVADO WHERE TRANSACAO = vorn_transacao());
  UPDATE VORN_TRAMITACOES SET CODSETOR = NEW.P_CODSETOR, CODSETOR_DES = NEW.P_CODSETOR
   WHERE CODTRAMITACAO = (SELECT T.CODTRAMITACAO FROM VORN_TRAMITACOES T, VORN_PROCESSO_GRAVADO G
                           WHERE T.CODPROCESSO = G.CODPROCESSO ORDER BY T.DATA, T.CODTRAMITACAO LIMIT 1);
  INSERT INTO VORN_TRAMITACOES (CODPROCESSO, CODSETOR, CODSETOR_DES, DATA, CODUSUARIO)
   SELECT G.CODPROCESSO, NEW.P_CODSETOR, NEW.P_CODSETOR, datetime('now','localtime'), NEW.P_CODUSUARIO
     FROM VORN_PROCESSO_GRAVADO G
    WHERE NOT EXISTS (SELECT 1 FROM VORN_TRAMITACOES T WHERE T.CODPROCESSO = G.CODPROCESSO);
  DELETE FROM VORN_PROCESSO_GRAVADO;
END;
CREATE TEMP TABLE VORN_SESSAO (
  ID INTEGER PRIMARY KEY CHECK (ID = 1),
  CODUSUARIO INTEGER NOT NULL
);
CREATE TEMP TRIGGER VORN_TRAMITACOES_USUARIO AFTER INSERT ON main.VORN_TRAMITACOES
WHEN NEW.CODUSUARIO IS NULL AND EXISTS (SELECT 1 FROM VORN_SESSAO)
BEGIN
  UPDATE VORN_TRAMITACOES SET CODUSUARIO = (SELECT CODUSUARIO FROM VORN_SESSAO)
   WHERE CODTRAMITACAO = NEW.CODTRAMITACAO;
END;
)";
    return sqlite3_exec(db, kObjetos, nullptr, nullptr, nullptr);
}
