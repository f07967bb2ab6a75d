// The small rules of the controls that need no database.

#include "RespostasDasCaixas.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/MessageBox.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QtTest>

class TestWidgets : public QObject
{
    Q_OBJECT

    static int largura(const QFont &font, const QString &text) { return QFontMetrics(font).horizontalAdvance(text); }

private slots:
    // A caption that fits keeps its font; one that does not takes the largest
    // half-point size that fits, but never less than 6 points.
    void fonteQueCabe_data()
    {
        QTest::addColumn<QFont>("fonte");
        QTest::addColumn<int>("folga");  // the width offered beside the text's own at its size
        QTest::addColumn<bool>("muda");
        QFont oito;
        oito.setPointSize(8);
        QFont pixels;
        pixels.setPixelSize(14);
        QFont cinco;
        cinco.setPointSize(5);
        QTest::newRow("fits") << oito << 0 << false;
        QTest::newRow("too wide") << oito << -6 << true;
        QTest::newRow("far too wide") << oito << -1000 << true;
        QTest::newRow("sized in pixels, too wide") << pixels << -6 << true;
        QTest::newRow("already below the floor") << cinco << -6 << false;
    }
    void fonteQueCabe()
    {
        QFETCH(QFont, fonte);
        QFETCH(int, folga);
        QFETCH(bool, muda);
        const QString texto = QStringLiteral("Próximo >");
        const int oferecida = qMax(1, largura(fonte, texto) + folga);
        const QFont cabe = FonteQueCabe(fonte, texto, oferecida);
        if (!muda) {
            QCOMPARE(cabe, fonte);
            return;
        }
        QVERIFY(cabe.pointSizeF() >= 6);
        QVERIFY(cabe.pointSizeF() < QFontInfo(fonte).pointSizeF());
        if (cabe.pointSizeF() > 6) {
            QVERIFY(largura(cabe, texto) <= oferecida);
            // The largest that fits: half a point more does not.
            QFont maior = cabe;
            maior.setPointSizeF(cabe.pointSizeF() + 0.5);
            QVERIFY(largura(maior, texto) > oferecida);
        }
    }

    // Answers given in advance go to the boxes in order, none is shown, and
    // each box is kept with its caption, icon and text.
    void answersGivenInAdvance()
    {
        MessageBox::setNextAnswer(MessageBox::No);
        MessageBox::setNextAnswer(MessageBox::Ok);
        QCOMPARE(MessageBox::Dialogo(nullptr, QStringLiteral("Deseja SALVAR?"), MessageBox::Tipo::Confirmation,
                                     MessageBox::Yes | MessageBox::No | MessageBox::Cancel),
                 MessageBox::No);
        MessageBox::Atencao(nullptr, QStringLiteral("Senha inválida"));
        QCOMPARE(MessageBox::respostasPendentes(), 0);
        const QList<MessageBox::Caixa> caixas = MessageBox::caixasRespondidas();
        QCOMPARE(caixas.size(), 2);
        QCOMPARE(caixas.at(0).titulo, QStringLiteral("Confirm"));
        QCOMPARE(caixas.at(0).icone, int(QMessageBox::Question));
        QCOMPARE(caixas.at(1).titulo, QStringLiteral("Atenção"));
        QCOMPARE(caixas.at(1).texto, QStringLiteral("Senha inválida"));
        QVERIFY(MessageBox::caixasRespondidas().isEmpty());
        MessageBox::setNextAnswer(MessageBox::Yes);
        MessageBox::descartaRespostas();
        QCOMPARE(MessageBox::respostasPendentes(), 0);
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
