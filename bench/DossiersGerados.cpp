/*
 * Fills the database with dossiers numbered first to last, each with three moves. It uses two
 * INSERT … SELECT statements over a number series: generate_series on PostgreSQL, a recursive
 * query on SQLite. Every column comes from the series number i, and the names come from the word
 * lists, inlined as VALUES tables. After the inserts commit, the schema update and ANALYZE run.
 * temDossiers says whether a database already holds these rows, using the count that contagem
 * reads.
 */
#include "DossiersGerados.h"

#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"

#include <QString>
#include <QStringList>

namespace {

// Given names (accented ones among them, as in the institution's records) and surnames.
const QStringList kPrenomes = {
    QStringLiteral("ANA"),      QStringLiteral("MARIA"),     QStringLiteral("JOSÉ"),     QStringLiteral("JOÃO"),
    QStringLiteral("ANTÔNIO"),  QStringLiteral("FRANCISCO"), QStringLiteral("CARLOS"),   QStringLiteral("PAULO"),
    QStringLiteral("PEDRO"),    QStringLiteral("LUCAS"),     QStringLiteral("LUIZ"),     QStringLiteral("MARCOS"),
    QStringLiteral("LUÍS"),     QStringLiteral("GABRIEL"),   QStringLiteral("RAFAEL"),   QStringLiteral("DANIEL"),
    QStringLiteral("MARCELO"),  QStringLiteral("BRUNO"),     QStringLiteral("EDUARDO"),  QStringLiteral("FELIPE"),
    QStringLiteral("RAIMUNDO"), QStringLiteral("RODRIGO"),   QStringLiteral("MANOEL"),   QStringLiteral("MATEUS"),
    QStringLiteral("ANDRÉ"),    QStringLiteral("FERNANDO"),  QStringLiteral("FÁBIO"),    QStringLiteral("LEONARDO"),
    QStringLiteral("GUSTAVO"),  QStringLiteral("GUILHERME"), QStringLiteral("ÉRICA"),    QStringLiteral("ÉRICO"),
    QStringLiteral("ÉDSON"),    QStringLiteral("ÁLVARO"),    QStringLiteral("ÂNGELA"),   QStringLiteral("ÍTALO"),
    QStringLiteral("ÓSCAR"),    QStringLiteral("ÚRSULA"),    QStringLiteral("JÚLIA"),    QStringLiteral("BEATRIZ"),
    QStringLiteral("LETÍCIA"),  QStringLiteral("JÉSSICA"),   QStringLiteral("VITÓRIA"),  QStringLiteral("CÍNTIA"),
    QStringLiteral("MÁRCIA"),   QStringLiteral("SÔNIA"),     QStringLiteral("LÚCIA"),    QStringLiteral("CONCEIÇÃO"),
    QStringLiteral("ADRIANA"),  QStringLiteral("JULIANA"),   QStringLiteral("PATRÍCIA"), QStringLiteral("ALINE"),
    QStringLiteral("SANDRA"),   QStringLiteral("CAMILA"),    QStringLiteral("AMANDA"),   QStringLiteral("BRUNA"),
    QStringLiteral("FERNANDA"), QStringLiteral("ÍRIS"),      QStringLiteral("TÂNIA"),    QStringLiteral("CLÁUDIA")};
const QStringList kSobrenomes = {
    QStringLiteral("SANTOS"),    QStringLiteral("OLIVEIRA"),   QStringLiteral("SOUZA"),    QStringLiteral("RODRIGUES"),
    QStringLiteral("FERREIRA"),  QStringLiteral("ALVES"),      QStringLiteral("PEREIRA"),  QStringLiteral("LIMA"),
    QStringLiteral("GOMES"),     QStringLiteral("COSTA"),      QStringLiteral("RIBEIRO"),  QStringLiteral("MARTINS"),
    QStringLiteral("CARVALHO"),  QStringLiteral("ALMEIDA"),    QStringLiteral("LOPES"),    QStringLiteral("SOARES"),
    QStringLiteral("FERNANDES"), QStringLiteral("VIEIRA"),     QStringLiteral("BARBOSA"),  QStringLiteral("ROCHA"),
    QStringLiteral("DIAS"),      QStringLiteral("NASCIMENTO"), QStringLiteral("ANDRADE"),  QStringLiteral("MOREIRA"),
    QStringLiteral("NUNES"),     QStringLiteral("MARQUES"),    QStringLiteral("MACHADO"),  QStringLiteral("MENDES"),
    QStringLiteral("FREITAS"),   QStringLiteral("CARDOSO"),    QStringLiteral("RAMOS"),    QStringLiteral("GONÇALVES"),
    QStringLiteral("SANTANA"),   QStringLiteral("TEIXEIRA"),   QStringLiteral("ARAÚJO"),   QStringLiteral("CONCEIÇÃO"),
    QStringLiteral("SEBASTIÃO"), QStringLiteral("BRAGANÇA"),   QStringLiteral("MONTEIRO"), QStringLiteral("GUIMARÃES")};

QString capitalizada(const QString &palavra)
{
    // Keeps the first letter and lowers the rest, accented ones included: "JOSÉ" gives "José". An
    // empty word stays empty.
    return palavra.left(1) + palavra.mid(1).toLower();
}

// A list of words as rows (K, MAIUSCULA, CAPITALIZADA) of a VALUES clause.
QString linhas(const QStringList &palavras)
{
    QStringList l;
    // K is the word's index, which the joins match. Example: row 0 of kPrenomes is (0, 'ANA',
    // 'Ana').
    for (int k = 0; k < palavras.size(); ++k)
        l << QStringLiteral("(%1, '%2', '%3')").arg(k).arg(palavras[k], capitalizada(palavras[k]));
    return l.join(u',');
}

}  // namespace

void geraDossiers(Session &s, bool postgres, int first, int last)
{
    // Both %1 and %2 are included in the series; %3 is the select list evaluated for each i.
    const QString series = postgres ? QStringLiteral("SELECT %3 FROM generate_series(%1, %2) i")
                                    : QStringLiteral(
                                        "WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                        "SELECT %3 FROM n");
    // The same with the words of the names at hand, as tables p and s.
    const QString withWords =
        (postgres ? QStringLiteral("WITH %4 SELECT %3 FROM generate_series(%1, %2) i")
                  : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2), %4 "
                                   "SELECT %3 FROM n"))
        + QStringLiteral(" JOIN p ON p.K = (i / 5 * 7919) %1 %2 JOIN s ON s.K = (i / %3) %1 %4"
                         " JOIN s AS t ON t.K = (i / %5) %1 %4")
              .arg(QStringLiteral("%"))
              .arg(kPrenomes.size())
              .arg(5 * kPrenomes.size())
              .arg(kSobrenomes.size())
              .arg(5 * kPrenomes.size() * kSobrenomes.size());
    // The unit code is chosen by i % 5: i = 7 gives 23457.
    const QString unidade = QStringLiteral(
        "(CASE i % 5 WHEN 0 THEN 54321 WHEN 1 THEN 23456 WHEN 2 THEN 23457 WHEN 3 THEN 10000 ELSE 99999 END)");
    // Years run from 2000 to 2024, with five consecutive values of i per year within each run of
    // 125: i = 7 gives 2001.
    const QString ano = QStringLiteral("(2000 + (i % 125) / 5)");
    // Days stop at 28, so every month has them.
    const QString data = postgres
                             ? QStringLiteral("make_timestamp(%1, 1 + i % 12, 1 + i % 28, 10, 0, 0)").arg(ano)
                             : QStringLiteral("printf('%04d-%02d-%02d 10:00:00', %1, 1 + i % 12, 1 + i % 28)").arg(ano);
    // Names: a given name and two surnames, in every unit each combination
    // about as often (the unit is i % 5); one in five in upper and lower
    // case, the rest in capitals; in every unit 3 in 100 begin with SILVA.
    const QString forma = QStringLiteral("CASE WHEN (i / 7) % 5 = 0 THEN %1.CAPITALIZADA ELSE %1.MAIUSCULA END");
    // With 60 given names and 40 surnames, the joins pick p.K = (i / 5 * 7919) % 60, s.K = (i /
    // 300) % 40 and t.K = (i / 12000) % 40. For i = 7 that gives CLÁUDIA SANTOS SANTOS, in
    // capitals since (7 / 7) % 5 = 1, after SILVA since (7 / 5) % 100 = 1. All the words and the
    // prefix share one case.
    const QString nome = QStringLiteral("CASE WHEN (i / 5) % 100 < 3 THEN CASE WHEN (i / 7) % 5 = 0 THEN 'Silva ' "
                                        "ELSE 'SILVA ' END ELSE '' END || %1 || ' ' || %2 || ' ' || %3")
                             .arg(forma.arg(QStringLiteral("p")), forma.arg(QStringLiteral("s")),
                                  forma.arg(QStringLiteral("t")));
    // Columns follow the INSERT's order. The number is the unit code times a million plus i / 125,
    // computed as BIGINT because 99999 × 1000000 exceeds 32 bits. For i = 7 it is 23457000000; i =
    // 0 and i = 5 share 54321000000 but fall in 2000 and 2001. CODUNIDADE is 1 + i % 5.
    const QString processos = QStringLiteral("100 + i, 0, i % 3, %1 * CAST(1000000 AS BIGINT) + i / 125, %2, %3, "
                                             "'Assunto ' || i, 'A', %4, 1 + i % 5")
                                  .arg(unidade, ano, data, nome);
    const QString palavras = QStringLiteral("p(K, MAIUSCULA, CAPITALIZADA) AS (VALUES %1), "
                                            "s(K, MAIUSCULA, CAPITALIZADA) AS (VALUES %2)")
                                 .arg(linhas(kPrenomes), linhas(kSobrenomes));
    // Move j belongs to dossier d = (j + 2) / 3.
    const QString d = QStringLiteral("((i + 2) / 3)");
    const QString dataMovimento =
        postgres ? QStringLiteral("make_timestamp(2000 + (%1 % 125) / 5, 1 + %1 % 12, 1 + %1 % 28, 10, 0, 0) "
                                  "+ (i % 3 + 1) * interval '1 day'")
                       .arg(d)
                 : QStringLiteral("datetime(printf('%04d-%02d-%02d 10:00:00', 2000 + (%1 % 125) / 5, 1 + %1 % 12, "
                                  "1 + %1 % 28), '+' || (i % 3 + 1) || ' days')")
                       .arg(d);
    // Move codes are 100 + i and point at dossier 100 + d, the code that dossier got. Sector 1 + i
    // % 31 is both origin and destination. The date is the dossier's date plus i % 3 + 1 days:
    // moves 1, 2 and 3 of dossier 1 fall two, three and one day after it.
    const QString tramitacoes = QStringLiteral("100 + i, 100 + %1, 1 + i % 31, 1 + i % 31, %2").arg(d, dataMovimento);

    // Both inserts run in one transaction; on PostgreSQL, SET LOCAL limits the replica role to
    // that transaction.
    s.startTransaction();
    // The rows carry their own codes and valid references: the server's
    // per-row triggers (codes, first-move bookkeeping, foreign keys, current
    // places) are skipped, where they would take most of the time; the places
    // are filled afterwards in one statement, as for a database of before.
    if (postgres)
        s.execute(QStringLiteral("SET LOCAL session_replication_role = replica"));
    else
        for (const char *gatilho :
             {"VORN_TRAMITACOES_LOCAL_INS", "VORN_TRAMITACOES_LOCAL_UPD", "VORN_TRAMITACOES_LOCAL_DEL"})
            s.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(gatilho)));
    // withWords takes first and last as %1 and %2, then processos and palavras in one pass as %3
    // and %4, so their % signs are not read as placeholders.
    s.execute(QStringLiteral("INSERT INTO VORN_PROCESSOS (CODPROCESSO, ORIGEM, DESTINO, NRPROCESSO, ANO, "
                             "DATAPROCESSO, ASSUNTO, SITUACAO, NOMEINTERESSADO, CODUNIDADE) ")
              + withWords.arg(first).arg(last).arg(processos, palavras));
    // Moves run from 3 × first − 2 to 3 × last, three per dossier: for first = 1 they start at 1.
    s.execute(QStringLiteral("INSERT INTO VORN_TRAMITACOES (CODTRAMITACAO, CODPROCESSO, CODSETOR, CODSETOR_DES, DATA) ")
              + series.arg(3 * first - 2).arg(3 * last).arg(tramitacoes));
    s.commit();
    DatabaseAdmin::update(s);
    s.execute(QStringLiteral("ANALYZE"));
    // Commits the ANALYZE as well, for sessions with auto-commit off such as the benchmarks'.
    s.commit();
}

// hasSchema is checked first, and && skips the count on a database without the tables. The count
// must exceed last, so last = 1000 needs at least 1001 rows.
bool temDossiers(Session &s, int last)
{
    // The demo's dossiers come before the generated ones.
    return DatabaseAdmin::hasSchema(s) && contagem(s, QStringLiteral("select count(*) from VORN_PROCESSOS")) > last;
}

// Returns the first column of the row the record set stands on after open, as an int.
int contagem(Session &s, const QString &sql)
{
    RecordSet rs(&s);
    rs.setSql(sql);
    rs.open();
    return rs.currentValue(0).toInt();
}
