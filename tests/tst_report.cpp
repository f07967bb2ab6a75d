// The report engine with the label sheets and the cover sheet: where each
// band falls, where the printed words land in the PDF, and that screen,
// printer and PDF draw the same page.

#include "PdfWords.h"

#include "dossier/ImprimeFolhaDeRosto.h"
#include "dossier/LayoutEtiquetas.h"
#include "dossier/LoteEtiquetas.h"
#include "dossier/NumeroProcesso.h"
#include "report/BandPlacement.h"
#include "report/ReportOutput.h"
#include "report/ReportRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ReportLayout etiqueta(int tipo)
{
    return tipo == 1 ? LayoutEtiqueta1() : LayoutEtiqueta2();
}

// The number's box within a label of each sheet.
QPointF numberOffset(int tipo)
{
    return tipo == 1 ? QPointF(5.292, 5.821) : QPointF(1.588, 9.26);
}

const FolhaDeRosto kFolha{
    QStringLiteral("MARIA DA SILVA SAURO"),
    QStringLiteral("Solicita a revisão da nota final da disciplina de cálculo diferencial e integral do segundo "
                   "semestre, pois houve erro na soma das notas parciais lançadas pelo professor responsável e a "
                   "secretaria não atendeu o pedido feito em tempo hábil por escrito com cópia ao coordenador"),
    QStringLiteral("54321.000123/2005-60"), QStringLiteral("13/12/2026"), QStringLiteral("PROTOCOLO GERAL")};

}  // namespace

class TestReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString pdfOf(const ReportRenderer &report, const QString &name)
    {
        const QString file = m_dir.filePath(name);
        [&] { QVERIFY(writePdf(report, file, {0, report.pageCount() - 1})); }();
        return file;
    }

private slots:
    void sheetsHoldTheirLabels()
    {
        QCOMPARE(bandsPerColumn(LayoutEtiqueta1()), 20);
        QCOMPARE(bandsPerPage(LayoutEtiqueta1()), 80);
        QCOMPARE(bandsPerColumn(LayoutEtiqueta2()), 12);
        QCOMPARE(bandsPerPage(LayoutEtiqueta2()), 60);
    }

    void labelPlace_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("label");  // from 1, as counted on the sheet
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // Quantity 1: the first three labels of the first column.
        QTest::newRow("2: number 1, label 1") << 2 << 1 << 0 << 0 << 0 << 14.0 << 12.0;
        QTest::newRow("2: number 1, label 3") << 2 << 3 << 0 << 0 << 2 << 14.0 << 54.4;
        // Quantity 7: the seventh number on labels 19 to 21, column 2.
        QTest::newRow("2: number 7, label 19") << 2 << 19 << 0 << 1 << 6 << 51.6 << 139.2;
        QTest::newRow("2: number 7, label 21") << 2 << 21 << 0 << 1 << 8 << 51.6 << 181.6;
        // Quantity 20 ends at the page's last label; 21 starts a second page.
        QTest::newRow("2: number 20, label 60") << 2 << 60 << 0 << 4 << 11 << 164.4 << 245.2;
        QTest::newRow("2: number 21, label 61") << 2 << 61 << 1 << 0 << 0 << 14.0 << 12.0;
        QTest::newRow("2: number 21, label 63") << 2 << 63 << 1 << 0 << 2 << 14.0 << 54.4;
        // The seventh number of the first sheet: labels 19 and 20 of the first
        // column, then the top of the second.
        QTest::newRow("1: number 7, label 19") << 1 << 19 << 0 << 0 << 18 << 14.0 << 240.6;
        QTest::newRow("1: number 7, label 20") << 1 << 20 << 0 << 0 << 19 << 14.0 << 253.3;
        QTest::newRow("1: number 7, label 21") << 1 << 21 << 0 << 1 << 0 << 61.0 << 12.0;
        QTest::newRow("1: last of page 1") << 1 << 80 << 0 << 3 << 19 << 158.0 << 253.3;
        QTest::newRow("1: first of page 2") << 1 << 81 << 1 << 0 << 0 << 14.0 << 12.0;
    }
    void labelPlace()
    {
        QFETCH(int, tipo);
        QFETCH(int, label);
        const BandPlace place = placeBand(etiqueta(tipo), label - 1);
        QTEST(place.page, "page");
        QTEST(place.column, "column");
        QTEST(place.row, "row");
        QFETCH(double, left);
        QFETCH(double, top);
        QVERIFY2(qAbs(place.topLeft.x() - left) < 1e-9 && qAbs(place.topLeft.y() - top) < 1e-9,
                 qPrintable(QStringLiteral("at %1, %2").arg(place.topLeft.x()).arg(place.topLeft.y())));
    }

    void pagesOfABatch_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<int>("pages");
        QTest::newRow("2: none") << 2 << 0 << 0;
        QTest::newRow("2: 1") << 2 << 1 << 1;
        QTest::newRow("2: 20") << 2 << 20 << 1;
        QTest::newRow("2: 21") << 2 << 21 << 2;
        QTest::newRow("1: 26 (78 labels)") << 1 << 26 << 1;
        QTest::newRow("1: 27 (81 labels)") << 1 << 27 << 2;
        QTest::newRow("1: 20000") << 1 << 20000 << 750;
    }
    void pagesOfABatch()
    {
        QFETCH(int, tipo);
        QFETCH(int, quantidade);
        LoteEtiquetas lote;
        lote.setStringList(QStringList(quantidade, QStringLiteral("x")));
        QTEST(ReportRenderer(etiqueta(tipo), &lote).pageCount(), "pages");
    }

    void batchNumbers_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("the example") << "2005"
                                     << "123"
                                     << "2" << QStringList{"54321.000123/2005-60", "54321.000124/2005-12"};
        QTest::newRow("year 5 written 0005") << "5"
                                             << "123"
                                             << "1" << QStringList{FormataNumeroProcesso("54321", 123, "0005")};
        QTest::newRow("quantity 0") << "2005"
                                    << "1"
                                    << "0" << QStringList();
        QTest::newRow("negative quantity") << "2005"
                                           << "1"
                                           << "-3" << QStringList();
        QTest::newRow("ends at 999999") << "2005"
                                        << "999998"
                                        << "2" << QStringList{"54321.999998/2005-11", "54321.999999/2005-57"};
    }
    void batchNumbers()
    {
        QFETCH(QString, ano);
        QFETCH(QString, inicial);
        QFETCH(QString, quantidade);
        QTEST(NumerosDoLote(QStringLiteral("54321"), ano, inicial, quantidade), "numeros");
    }

    void batchRefusals_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("naoConverte");  // the text named, or none for a run refused
        QTest::addColumn<QString>("faixa");        // the run a refusal states
        QTest::newRow("empty first") << "54321"
                                     << "2005"
                                     << ""
                                     << "1"
                                     << "" << QString();
        QTest::newRow("letters in the year") << "54321"
                                             << "20a5"
                                             << "1"
                                             << "1"
                                             << "20a5" << QString();
        QTest::newRow("letters in the quantity") << "54321"
                                                 << "2005"
                                                 << "1"
                                                 << "1x"
                                                 << "1x" << QString();
        QTest::newRow("unit of 4 digits") << "5432"
                                          << "2005"
                                          << "1"
                                          << "1"
                                          << "" << QString();
        QTest::newRow("unit without a code") << ""
                                             << "2005"
                                             << "1"
                                             << "1"
                                             << "" << QString();
        QTest::newRow("past 999999") << "54321"
                                     << "2005"
                                     << "999998"
                                     << "3" << QString() << "Os números vão de 999998 a 1000000,";
        QTest::newRow("negative first") << "54321"
                                        << "2005"
                                        << "-5"
                                        << "5" << QString() << "Os números vão de -000005 a -000001,";
    }
    void batchRefusals()
    {
        QFETCH(QString, unidade);
        QFETCH(QString, ano);
        QFETCH(QString, inicial);
        QFETCH(QString, quantidade);
        QFETCH(QString, naoConverte);
        QFETCH(QString, faixa);
        try {
            NumerosDoLote(unidade, ano, inicial, quantidade);
            QFAIL("the batch was made");
        } catch (const ConversionError &e) {
            QVERIFY2(!naoConverte.isNull(), "a conversion error instead of the run's refusal");
            QCOMPARE(e.text(), naoConverte);
        } catch (const FaixaInvalida &e) {
            QVERIFY2(naoConverte.isNull(), "the run refused instead of a conversion error");
            QVERIFY2(e.message().startsWith(faixa), qPrintable(e.message()));
            QVERIFY(e.message().contains(QLatin1String("000000 a 999999")));
        }
        // A unit without a usable code makes no error while no number is asked for.
        QVERIFY(NumerosDoLote(unidade, QStringLiteral("2005"), QStringLiteral("1"), QStringLiteral("0")).isEmpty());
    }

    void labelNumbersPrintAtTheirPlaces_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("quantidade");
        QTest::newRow("sheet 1, 7 numbers") << 1 << 7;
        QTest::newRow("sheet 1, 27 numbers") << 1 << 27;
        QTest::newRow("sheet 2, 21 numbers") << 2 << 21;
    }
    void labelNumbersPrintAtTheirPlaces()
    {
        QFETCH(int, tipo);
        QFETCH(int, quantidade);
        LoteEtiquetas lote;
        lote.setStringList(NumerosDoLote("54321", "2005", "123", QString::number(quantidade)));
        const ReportLayout layout = etiqueta(tipo);
        const QString pdf = pdfOf(ReportRenderer(layout, &lote), "labels.pdf");
        QCOMPARE(pdfPageSize(pdf), QSizeF(612, 792));  // Letter
        const QVector<PdfWord> words = pdfWords(pdf);
        QCOMPARE(words.size(), 3 * quantidade);
        for (int label = 0; label < 3 * quantidade; ++label) {
            const BandPlace place = placeBand(layout, label);
            const QPointF expected = place.topLeft + numberOffset(tipo);
            const PdfWord *w = pdfWordAt(words, place.page, expected);
            QVERIFY2(w, qPrintable(QStringLiteral("no word at %1, %2 on page %3")
                                       .arg(expected.x())
                                       .arg(expected.y())
                                       .arg(place.page + 1)));
            QCOMPARE(w->text, lote.stringList().at(label / 3));
            // Inside its column.
            QVERIFY(w->right <= place.topLeft.x() + layout.columnWidth);
        }
    }

    void emptyBatchPrintsNoPage()
    {
        LoteEtiquetas lote;
        QCOMPARE(ReportRenderer(LayoutEtiqueta1(), &lote).pageCount(), 0);
        QCOMPARE(ReportRenderer(LayoutEtiqueta2(), &lote).pageCount(), 0);
    }

    void coverSheetBlocks_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QPointF>("upper");
        QTest::addColumn<QPointF>("lower");
        QTest::newRow("INTERESSADO:") << "INTERESSADO:" << QPointF(51.329, 18.256) << QPointF(51.594, 119.063);
        QTest::newRow("interested party") << "MARIA" << QPointF(51.329, 23.813) << QPointF(51.594, 124.619);
        QTest::newRow("ASSUNTO:") << "ASSUNTO:" << QPointF(51.329, 41.540) << QPointF(51.594, 142.346);
        QTest::newRow("subject") << "Solicita" << QPointF(51.329, 46.038) << QPointF(51.594, 146.844);
        QTest::newRow("NR.PROCESSO:") << "NR.PROCESSO:" << QPointF(51.329, 75.142) << QPointF(51.594, 174.890);
        QTest::newRow("number") << "54321.000123/2005-60" << QPointF(81.756, 75.142) << QPointF(82.286, 174.890);
        QTest::newRow("DATA:") << "DATA:" << QPointF(129.117, 75.142) << QPointF(129.382, 174.890);
        QTest::newRow("date") << "13/12/2026" << QPointF(141.288, 75.142) << QPointF(141.552, 174.890);
        QTest::newRow("TRAMITACAO/DESTINO:")
            << "TRAMITACAO/DESTINO:" << QPointF(51.329, 81.756) << QPointF(51.594, 182.563);
        QTest::newRow("sector") << "PROTOCOLO" << QPointF(51.329, 87.048) << QPointF(51.594, 187.590);
    }
    void coverSheetBlocks()
    {
        QFETCH(QString, word);
        QFETCH(QPointF, upper);
        QFETCH(QPointF, lower);
        static const QVector<PdfWord> words = pdfWords(pdfOf(ReportRenderer(LayoutFolhaDeRosto(kFolha)), "folha.pdf"));
        for (const QPointF &at : {upper, lower}) {
            const PdfWord *w = pdfWordAt(words, 0, at);
            QVERIFY2(w && w->text == word,
                     qPrintable(QStringLiteral("%1 not at %2, %3").arg(word).arg(at.x()).arg(at.y())));
        }
    }

    // The words of the PDF printed inside a box (the number and date line,
    // which lies beside the subject's box, left out).
    static QStringList wordsInBox(const QVector<PdfWord> &words, const QRectF &box)
    {
        QStringList inBox;
        for (const PdfWord &w : words) {
            if (w.top < box.top() - 0.2 || w.top >= box.bottom())
                continue;
            if (w.text == QLatin1String("NR.PROCESSO:") || w.text == QLatin1String("54321.000123/2005-60")
                || w.text == QLatin1String("DATA:") || w.text == QLatin1String("13/12/2026"))
                continue;
            [&] {
                QVERIFY2(w.left >= box.left() - 0.2 && w.right <= box.right() + 0.2, qPrintable(w.text));
                QVERIFY2(w.bottom <= box.bottom() + 0.2, qPrintable(w.text + " below the box"));
            }();
            inBox << w.text;
        }
        return inBox;
    }

    // A value longer than its box prints smaller until it fits, whole, in
    // both blocks; the boxes and the captions stay where they are. One too
    // long even at 8 points prints what fits at 8 points.
    void longValuesShrinkToFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("inteiro");
        QTest::newRow("interested party of 60 characters")
            << "interessado"
            << "Zona de Estudos Avançados em Tecnologias Sociais do Sertão 1" << true;
        QTest::newRow("subject of six 14-point lines") << "assunto" << kFolha.assunto << true;
        QTest::newRow("subject of 2000 characters")
            << "assunto" << QStringLiteral("palavra ").repeated(250).trimmed() << false;
    }

    void longValuesShrinkToFitTheirBoxes()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(bool, inteiro);
        FolhaDeRosto folha = kFolha;
        const bool interessado = campo == QLatin1String("interessado");
        (interessado ? folha.interessado : folha.assunto) = valor;
        const QString file = m_dir.filePath(campo + ".pdf");
        SalvaFolhaDeRostoPdf(folha, file);
        const QVector<PdfWord> words = pdfWords(file);
        const QList<QRectF> boxes = interessado ? QList<QRectF>{{51.329, 23.813, 117.740, 12.435},
                                                                {51.594, 124.619, 117.740, 12.435}}
                                                : QList<QRectF>{{51.329, 46.038, 117.475, 24.077},
                                                                {51.594, 146.844, 117.475, 24.077}};
        for (const QRectF &box : boxes) {
            const QString printed = wordsInBox(words, box).join(u' ');
            if (inteiro)
                QCOMPARE(printed, valor);
            else
                QVERIFY2(valor.startsWith(printed) && printed.size() > 400 && printed.size() < valor.size(),
                         qPrintable(QString::number(printed.size())));
        }
        // The captions below stay where they are.
        for (const QPointF &at : {QPointF(51.329, 75.142), QPointF(51.594, 174.890)})
            QVERIFY(pdfWordAt(words, 0, at) && pdfWordAt(words, 0, at)->text == QLatin1String("NR.PROCESSO:"));
        for (const QPointF &at : {QPointF(51.329, 41.540), QPointF(51.594, 142.346)})
            QVERIFY(pdfWordAt(words, 0, at) && pdfWordAt(words, 0, at)->text == QLatin1String("ASSUNTO:"));
    }

    void oneLineBoxIsCutAtItsRightEdge()
    {
        // A fixed box shows what fits of its line; a box sized to its text shows all of it.
        ReportLayout layout;
        layout.margins = QMarginsF();
        layout.band.height = 50;
        TextBox box;
        box.family = QStringLiteral("Arial");
        box.pointSize = 20;
        box.text = QStringLiteral("WWWWWWWWWWWWWWWW");
        box.left = 20, box.top = 10, box.width = 30, box.height = 10;
        layout.band.texts.push_back(box);
        box.autoSize = true;
        box.top = 30;
        layout.band.texts.push_back(box);
        const double dpi = 300;
        QImage page(qRound(216 / 25.4 * dpi), qRound(60 / 25.4 * dpi), QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            ReportRenderer(layout).paintPage(painter, 0);
        }
        const int middle = qRound(25 / 25.4 * dpi);
        const QRectF fixed = inkBox(page.copy(0, 0, page.width(), middle), dpi);
        const QRectF sized = inkBox(page.copy(0, middle, page.width(), page.height() - middle), dpi);
        QVERIFY2(qAbs(fixed.right() - 50) <= 0.2, qPrintable(QString::number(fixed.right())));
        QVERIFY2(sized.right() > 100, qPrintable(QString::number(sized.right())));
        QVERIFY(qAbs(fixed.left() - sized.left()) <= 0.2);
    }

    void unwritablePdfIsReported()
    {
        const ReportRenderer report(LayoutFolhaDeRosto(kFolha));
        const QString file = QStringLiteral("/proc/vorn-sem-pasta/folha.pdf");
        try {
            writePdf(report, file, {0, 0});
            QFAIL("no error");
        } catch (const ReportError &e) {
            QCOMPARE(e.message(), QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
        }
    }

    void printerDrawsAsThePdf()
    {
        LoteEtiquetas lote;
        lote.setStringList(NumerosDoLote("54321", "2005", "123", "21"));
        const ReportRenderer report(LayoutEtiqueta2(), &lote);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("printer.pdf"));
        QVERIFY(printPages(report, printer, {1, 1}));
        QCOMPARE(pdfPageSize(printer.outputFileName()), QSizeF(612, 792));  // Letter
        const QVector<PdfWord> printed = pdfWords(printer.outputFileName());
        QVector<PdfWord> written;
        for (const PdfWord &w : pdfWords(pdfOf(report, "written.pdf")))
            if (w.page == 1)
                written << w;
        QCOMPARE(printed.size(), written.size());
        QCOMPARE(printed.size(), 3);  // the range holds the second page alone
        for (int i = 0; i < written.size(); ++i) {
            QCOMPARE(printed[i].text, written[i].text);
            QVERIFY(qAbs(printed[i].left - written[i].left) < 0.05 && qAbs(printed[i].top - written[i].top) < 0.05);
        }
    }

    void screenDrawsAsThePdf()
    {
        // The picture the preview draws and the PDF's own rendering put their
        // ink in the same place, to 0.2 mm.
        const ReportRenderer report(LayoutFolhaDeRosto(kFolha));
        const double dpi = 150;
        QImage screen(qRound(report.layout().paperSize().width() / 25.4 * dpi),
                      qRound(report.layout().paperSize().height() / 25.4 * dpi), QImage::Format_RGB32);
        screen.setDotsPerMeterX(qRound(dpi / 0.0254));
        screen.setDotsPerMeterY(qRound(dpi / 0.0254));
        screen.fill(Qt::white);
        {
            QPainter painter(&screen);
            report.paintPage(painter, 0);
        }
        const QString pdf = pdfOf(report, "tela.pdf");
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, m_dir.filePath("tela")}),
                 0);
        const QImage rendered(m_dir.filePath("tela.png"));
        QVERIFY(!rendered.isNull());
        // Each block on its own, so that a shift of one block shows.
        for (const QRect &block : {QRect(0, 0, screen.width(), screen.height() / 2 - 60),
                                   QRect(0, screen.height() / 2 - 60, screen.width(), screen.height() / 2 + 60)}) {
            const QRectF a = inkBox(screen.copy(block), dpi), b = inkBox(rendered.copy(block), dpi);
            QVERIFY2(qAbs(a.left() - b.left()) <= 0.2 && qAbs(a.top() - b.top()) <= 0.2
                         && qAbs(a.right() - b.right()) <= 0.2 && qAbs(a.bottom() - b.bottom()) <= 0.2,
                     qPrintable(QStringLiteral("screen %1,%2-%3,%4 pdf %5,%6-%7,%8")
                                    .arg(a.left())
                                    .arg(a.top())
                                    .arg(a.right())
                                    .arg(a.bottom())
                                    .arg(b.left())
                                    .arg(b.top())
                                    .arg(b.right())
                                    .arg(b.bottom())));
        }
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
