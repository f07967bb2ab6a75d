// Units of work on a session, and controls bound to a record set through a
// data source, on the embedded database and on PostgreSQL.

#include "TestDatabase.h"

#include "data/DbError.h"
#include "data/Errors.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UnitOfWork.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DataSource.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// Uses named parameters, so the same text serves both Session::execute with a value map and a
// record set's insert statement.
const QString kTiposInsert = QStringLiteral(
    "INSERT INTO vorn_tipoprocessos (DESCRICAO, CODTIPOPROCESSO) VALUES (:DESCRICAO, :CODTIPOPROCESSO)");

// A row that the database refuses only when the transaction commits.
void addDeferredFailure(Session &s)
{
    // No parent row with key 999 is ever created. Because init declares the reference DEFERRABLE
    // INITIALLY DEFERRED, the row is accepted now and rejected only when the outermost commit
    // reaches the database.
    s.execute(QStringLiteral("INSERT INTO vorn_teste_filho (PAI) VALUES (999)"));
}

}  // namespace

// Every test gets a fresh database with two sessions. m_main runs without autocommit and carries
// the units and record sets under test. m_other autocommits, so what it reads shows only data that
// m_main has really committed.
class TestBinding : public QObject
{
    Q_OBJECT

    ConnectionSettings m_settings;
    std::unique_ptr<Session> m_main, m_other;

    std::unique_ptr<Session> session(bool autoCommit) { return TestDatabase::session(m_settings, autoCommit); }

    // Counts matching rows through m_other. A change that m_main holds in an open transaction
    // therefore counts as 0 until it is committed.
    int tipos(const QString &descricao)
    {
        RecordSet rs(m_other.get());
        rs.setSql(QStringLiteral("select count(*) N from vorn_tipoprocessos where descricao = :D"));
        rs.setParam(QStringLiteral("D"), descricao);
        rs.open();
        return rs.currentValue(0).toInt();
    }

    void insertTipo(const QString &descricao)
    {
        m_main->execute(kTiposInsert, {{"DESCRICAO", descricao}, {"CODTIPOPROCESSO", 0.0}});
    }

private slots:
    // The parent and child tables are created through the autocommit session before m_main opens,
    // so they exist for every statement m_main runs.
    void init()
    {
        m_settings = TestDatabase::fresh();
        m_other = session(true);
        m_other->execute(QStringLiteral("CREATE TABLE vorn_teste_pai (K INTEGER PRIMARY KEY)"));
        m_other->execute(QStringLiteral("CREATE TABLE vorn_teste_filho (PAI INTEGER REFERENCES vorn_teste_pai (K) "
                                        "DEFERRABLE INITIALLY DEFERRED)"));
        m_main = session(false);
    }

    // m_main is dropped before m_other, and both go before the next init replaces the database.
    void cleanup()
    {
        m_main.reset();
        m_other.reset();
    }

    // Each begin raises NivelTransacao by one. A commit below the outermost level only counts
    // down, and m_other still sees nothing. Beginning a unit that is already open, or leaving a
    // unit at level 0, throws UsageError and leaves the level as it was.
    void nestedUnitsCommitOnlyAtTheOutermost()
    {
        UnitOfWork outer(m_main.get()), inner(m_main.get());
        outer.begin();
        inner.begin();
        QCOMPARE(m_main->NivelTransacao(), 2);
        QVERIFY_THROWS_EXCEPTION(UsageError, inner.begin());
        insertTipo(QStringLiteral("ANINHADO"));
        inner.commit();
        QCOMPARE(m_main->NivelTransacao(), 1);
        QCOMPARE(tipos(QStringLiteral("ANINHADO")), 0);
        // A second commit on a unit that has already ended must not lower the level that belongs
        // to the outer unit.
        inner.commit();  // ended already: nothing more is counted down
        QCOMPARE(m_main->NivelTransacao(), 1);
        outer.commit();
        QCOMPARE(m_main->NivelTransacao(), 0);
        QCOMPARE(tipos(QStringLiteral("ANINHADO")), 1);
        QVERIFY_THROWS_EXCEPTION(UsageError, m_main->leaveUnit());
        QCOMPARE(m_main->NivelTransacao(), 0);
    }

    // The deferred failure is raised at the outer commit as a DbError. Afterwards the level is 0,
    // the unit is closed and no transaction remains, so the row the inner unit committed is lost
    // too.
    void failingCommitEndsTheUnit()
    {
        UnitOfWork outer(m_main.get()), inner(m_main.get());
        outer.begin();
        inner.begin();
        insertTipo(QStringLiteral("PERDIDO"));
        inner.commit();
        addDeferredFailure(*m_main);
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        QCOMPARE(m_main->NivelTransacao(), 0);
        QVERIFY(!outer.isOpen());
        QVERIFY(!m_main->inTransaction());
        QCOMPARE(tipos(QStringLiteral("PERDIDO")), 0);
        // The session goes on: a new unit works.
        outer.begin();
        insertTipo(QStringLiteral("DEPOIS"));
        outer.commit();
        QCOMPARE(tipos(QStringLiteral("DEPOIS")), 1);
    }

    // Destroying an open inner unit only counts the level down and keeps the outer work. Releasing
    // the outermost unit rolls back everything it held.
    void unitLeftOpenIsReleased()
    {
        UnitOfWork outer(m_main.get());
        outer.begin();
        insertTipo(QStringLiteral("DO DE FORA"));
        {
            UnitOfWork inner(m_main.get());
            inner.begin();
        }
        // The inner window went away: only counted down, the outer change stays.
        QCOMPARE(m_main->NivelTransacao(), 1);
        QVERIFY(m_main->inTransaction());
        // The outermost one going away rolls back.
        outer.release();
        QCOMPARE(m_main->NivelTransacao(), 0);
        QVERIFY(!m_main->inTransaction());
        QCOMPARE(tipos(QStringLiteral("DO DE FORA")), 0);
    }

    // Reopening the same statement keeps the same Field objects, so the marks put on them (Tag,
    // origin, display label) survive. A statement with other columns gets new fields whose Tag
    // starts at 0.
    void fieldsFromTheResultKeepTheirMarksAcrossReopenings()
    {
        RecordSet rs(m_main.get());
        rs.setSql(QStringLiteral("select CODTIPOPROCESSO, DESCRICAO from vorn_tipoprocessos"));
        rs.open();
        Field *descricao = rs.fieldByName(QStringLiteral("DESCRICAO"));
        descricao->Tag = 3;
        descricao->origin = QStringLiteral("T.DESCRICAO");
        descricao->setDisplayLabel(QStringLiteral("Descrição"));
        rs.close();
        rs.open();
        QCOMPARE(rs.fieldByName(QStringLiteral("DESCRICAO")), descricao);
        QCOMPARE(descricao->Tag, 3);
        QCOMPARE(descricao->origin, QStringLiteral("T.DESCRICAO"));
        // Another statement with other columns gets fields of its own.
        rs.setSql(QStringLiteral("select SIGLA from VORN_UNIDADES"));
        rs.open();
        QCOMPARE(rs.fieldCount(), 1);
        QCOMPARE(rs.field(0)->fieldName(), QStringLiteral("SIGLA"));
        QCOMPARE(rs.field(0)->Tag, 0);
    }

    // Fields are declared before open with addField, and the editors are bound through the
    // DataSource. Editor text reaches a field only when updateRecord runs in insert mode. Setting
    // another field refreshes that field's own editor (chave shows "0") and leaves text already
    // typed into nome alone.
    void boundEditorKeepsTypedTextWhenAnotherFieldIsSet()
    {
        RecordSet rs(m_main.get());
        rs.setSql(QStringLiteral("select * from vorn_tipoprocessos order by descricao"));
        rs.setInsertSql(kTiposInsert);
        Field *descricao = rs.addField("QueryDESCRICAO", "DESCRICAO", FieldType::String, 30, true);
        Field *codigo = rs.addField("QueryCODTIPOPROCESSO", "CODTIPOPROCESSO", FieldType::Float, 0, true);
        DataSource ds(&rs);
        QLineEdit nome, chave;
        ds.bind(&nome, descricao);
        ds.bind(&chave, codigo);
        rs.open();
        const QString first = descricao->asString();
        QCOMPARE(nome.text(), first);

        // Typing while browsing changes nothing in the record.
        nome.setText(QStringLiteral("DIGITADO"));
        ds.updateRecord();
        QCOMPARE(descricao->asString(), first);

        rs.append();
        QCOMPARE(nome.text(), QString());
        nome.setText(QStringLiteral("DIGITADO"));
        codigo->setValue(0.0);
        QCOMPARE(chave.text(), QStringLiteral("0"));
        QCOMPARE(nome.text(), QStringLiteral("DIGITADO"));
        QVERIFY(descricao->isNull());
        ds.updateRecord();
        QCOMPARE(descricao->asString(), QStringLiteral("DIGITADO"));

        // Letters typed into a number do not convert; the record keeps its value.
        chave.setText(QStringLiteral("12a"));
        // The ConversionError carries the rejected text, and codigo keeps the 0 it held before.
        try {
            ds.updateRecord();
            QFAIL("letters were taken as a number");
        } catch (const ConversionError &e) {
            QCOMPARE(e.text(), QStringLiteral("12a"));
        }
        QCOMPARE(codigo->asFloat(), 0.0);

        // Cancelling the append returns to the browsed row, so nome shows the first description
        // again.
        rs.cancel();
        QCOMPARE(nome.text(), first);
    }

    // setValor keeps the time of day. Picking a new date keeps 17:45:12 and changes only the date,
    // and a null value clears the text.
    void dateBoxKeepsTheTimeOfDay()
    {
        DBDateEdit box;
        const QDateTime server(QDate(2024, 12, 31), QTime(17, 45, 12));
        box.setValor(server);
        // The workstation's short date format, the year in four digits.
        QVERIFY(box.displayFormat().contains(QLatin1String("yyyy")));
        QCOMPARE(box.text(), QLocale::system().toString(server.date(), box.displayFormat()));
        box.setDate(QDate(2025, 1, 2));
        QCOMPARE(box.valor().toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(17, 45, 12)));
        box.setValor(QVariant());
        QVERIFY(box.valor().isNull());
        QCOMPARE(box.text().trimmed(), QString());
    }

    // The list is fully fetched so that the combo has one item for each row, in row order.
    // setKeyValue selects the row whose CODUNIDADE matches, or -1 when no row matches.
    void lookupBoundToAFieldAndFollowingAList()
    {
        RecordSet unidades(m_main.get());
        unidades.setSql(QStringLiteral("select CODUNIDADE, SIGLA from VORN_UNIDADES order by CODUNIDADE"));
        Field *cod = unidades.addField("cod", "CODUNIDADE", FieldType::Float);
        Field *sigla = unidades.addField("sigla", "SIGLA", FieldType::String, 20);
        unidades.open();
        unidades.fetchAll();
        QVERIFY(unidades.rowCount() >= 3);

        DBLookupComboBox bound(&unidades, cod, sigla);
        QCOMPARE(bound.count(), unidades.rowCount());
        bound.setKeyValue(unidades.value(2, cod->index()));
        QCOMPARE(bound.currentIndex(), 2);
        bound.setKeyValue(123456.0);
        QCOMPARE(bound.currentIndex(), -1);

        DBLookupComboBox following(&unidades, cod, sigla);
        // After followList the combo tracks the record set's current row, and in the other
        // direction a user's choice moves the record set.
        following.followList();
        unidades.moveTo(1);
        QCOMPARE(following.currentIndex(), 1);
        QCOMPARE(following.keyValue(), unidades.value(1, cod->index()));
        // The user's choice moves the list.
        following.setCurrentIndex(2);
        // In Qt, setCurrentIndex does not emit activated, which comes only from user interaction,
        // so the test emits it to stand in for the user's choice.
        emit following.activated(2);
        QCOMPARE(unidades.recNo(), 2);
    }

    void radioGroupMarksTheItemOfTheValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("marked");
        // setValores maps 0, 1 and 2 to the buttons in the order they were added. A value that
        // matches none of them, such as 7, 1.5 or null, marks no button.
        QTest::newRow("0") << QVariant(0.0) << 0;
        QTest::newRow("2") << QVariant(2.0) << 2;
        QTest::newRow("other") << QVariant(7.0) << -1;
        QTest::newRow("fraction") << QVariant(1.5) << -1;
        QTest::newRow("no value") << QVariant() << -1;
    }

    void radioGroupMarksTheItemOfTheValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, marked);
        // As a form makes it: the radio buttons inside, then their values.
        DBRadioGroup group;
        auto *layout = new QVBoxLayout(&group);
        for (const char *item : {"Sede do Vorlane", "Caixa Escolar", "Unidade de Orlim"})
            layout->addWidget(new QRadioButton(QString::fromUtf8(item), &group));
        group.setValores({0, 1, 2});
        // Marking item 1 first shows that a value with no match clears an earlier mark instead of
        // leaving it.
        group.setValor(1.0);
        group.setValor(value);
        const QList<QRadioButton *> items = group.findChildren<QRadioButton *>();
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->isChecked(), i == marked);
        // The user cannot change the mark.
        QTest::mouseClick(&group, Qt::LeftButton, {}, items.at(1)->geometry().center());
        QCOMPARE(items.at(1)->isChecked(), marked == 1);
    }
};

// QTEST_MAIN is used here, unlike the window-free test, because these tests create widgets.
QTEST_MAIN(TestBinding)
#include "tst_binding.moc"
