#include "DossiersGerados.h"

#include "data/DatabaseAdmin.h"
#include "data/Session.h"

#include <QString>

void geraDossiers(Session &s, bool postgres, int first, int last)
{
    const QString series = postgres ? QStringLiteral("SELECT %3 FROM generate_series(%1, %2) i")
                                    : QStringLiteral(
                                        "WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                        "SELECT %3 FROM n");
    const QString unidade = QStringLiteral(
        "(CASE i % 5 WHEN 0 THEN 54321 WHEN 1 THEN 23456 WHEN 2 THEN 23457 WHEN 3 THEN 10000 ELSE 99999 END)");
    const QString ano = QStringLiteral("(2000 + (i % 125) / 5)");
    const QString data = postgres
                             ? QStringLiteral("make_timestamp(%1, 1 + i % 12, 1 + i % 28, 10, 0, 0)").arg(ano)
                             : QStringLiteral("printf('%04d-%02d-%02d 10:00:00', %1, 1 + i % 12, 1 + i % 28)").arg(ano);
    const QString processos = QStringLiteral("100 + i, 0, i % 3, %1 * CAST(1000000 AS BIGINT) + i / 125, %2, %3, "
                                             "'Assunto ' || i, 'A', 'Interessado ' || i, 1 + i % 5")
                                  .arg(unidade, ano, data);
    // Move j belongs to dossier d = (j + 2) / 3.
    const QString d = QStringLiteral("((i + 2) / 3)");
    const QString dataMovimento =
        postgres ? QStringLiteral("make_timestamp(2000 + (%1 % 125) / 5, 1 + %1 % 12, 1 + %1 % 28, 10, 0, 0) "
                                  "+ (i % 3 + 1) * interval '1 day'")
                       .arg(d)
                 : QStringLiteral("datetime(printf('%04d-%02d-%02d 10:00:00', 2000 + (%1 % 125) / 5, 1 + %1 % 12, "
                                  "1 + %1 % 28), '+' || (i % 3 + 1) || ' days')")
                       .arg(d);
    const QString tramitacoes = QStringLiteral("100 + i, 100 + %1, 1 + i % 31, 1 + i % 31, %2").arg(d, dataMovimento);

    s.startTransaction();
    // The rows carry their own codes and valid references: the server's
    // per-row triggers (codes, first-move bookkeeping, foreign keys, current
    // places) are skipped, where they would take most of the time; the places
    // are filled afterwards in one statement, as for a database of before.
    if (postgres)
        s.execute(QStringLiteral("SET LOCAL session_replication_role = replica"));
    else
        for (const char *gatilho : {"VORN_TRAMITACOES_LOCAL_INS", "VORN_TRAMITACOES_LOCAL_UPD",
                                    "VORN_TRAMITACOES_LOCAL_DEL"})
            s.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(gatilho)));
    s.execute(QStringLiteral("INSERT INTO VORN_PROCESSOS (CODPROCESSO, ORIGEM, DESTINO, NRPROCESSO, ANO, "
                             "DATAPROCESSO, ASSUNTO, SITUACAO, NOMEINTERESSADO, CODUNIDADE) ")
              + series.arg(first).arg(last).arg(processos));
    s.execute(QStringLiteral("INSERT INTO VORN_TRAMITACOES (CODTRAMITACAO, CODPROCESSO, CODSETOR, CODSETOR_DES, DATA) ")
              + series.arg(3 * first - 2).arg(3 * last).arg(tramitacoes));
    s.commit();
    DatabaseAdmin::update(s);
    s.execute(QStringLiteral("ANALYZE"));
    s.commit();
}
