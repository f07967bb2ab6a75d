// The report engine with the label sheets and the cover sheet: where each
// band falls, where the printed words land in the PDF, and that screen,
// printer and PDF draw the same page.

#include "LeituraCodigos.h"
#include "PdfWords.h"

#include "data/Errors.h"
#include "dossier/ImprimeFolhaDeRosto.h"
#include "dossier/LayoutEtiquetas.h"
#include "dossier/LoteEtiquetas.h"
#include "dossier/NumeroProcesso.h"
#include "report/BandPlacement.h"
#include "report/Code128.h"
#include "report/ReportOutput.h"
#include "report/ReportRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Maps a sheet number to its layout: 1 and 2 pick their own sheets, and any other value, 0 or 4
// included, falls through to the third sheet.
ReportLayout etiqueta(int tipo)
{
    return tipo == 1 ? LayoutEtiqueta1() : tipo == 2 ? LayoutEtiqueta2() : LayoutEtiqueta3();
}

// The number's box within a label of each sheet.
QPointF numberOffset(int tipo)
{
    // Gives the distance in millimetres from a label's top-left corner to the top-left of its
    // printed number, for use with pdfWordAt. Like etiqueta, any tipo other than 1 or 2 gets the
    // third sheet's offset.
    return tipo == 1 ? QPointF(5.292, 5.821) : tipo == 2 ? QPointF(1.588, 9.26) : QPointF(15, 3);
}

// The bars of a short number's barcode, 1/75 in modules: 123 modules from
// the end of the left quiet zone of 10, 10 mm high on the third sheet.
constexpr double kModulo = 25.4 / 75;
QRectF barrasNaEtiqueta3(const QPointF &etiqueta)
{
    // The whole symbol, 10 + 123 + 10 = 143 modules, is centred in the 66.675 mm label, and the
    // bars start one quiet zone in. With a module of 0.33867 mm the symbol is 48.429 mm wide, so
    // (66.675 − 48.429) / 2 = 9.123 mm plus 3.387 mm puts the first bar 12.510 mm from the label's
    // left edge, and the bars span 41.656 mm.
    const double left = (66.675 - 143 * kModulo) / 2 + 10 * kModulo;
    return QRectF(etiqueta + QPointF(left, 9.5), QSizeF(123 * kModulo, 10));
}

// The cover sheet's bars, 8 mm high, ending at the right of the interested
// party's box, 6 mm from the top of the page and from 106.807 mm.
QRectF barrasNaFolha(bool baixo)
{
    // 117.740 mm is the width of the interested party's box, as in the boxes of
    // longValuesShrinkToFitTheirBoxes. The upper bars therefore end at 169.069 mm and start 41.656
    // mm before that, near 127.413 mm; the lower block's bars are shifted right by 0.265 mm.
    const double right = (baixo ? 51.594 : 51.329) + 117.740;
    return QRectF(right - 123 * kModulo, baixo ? 106.807 : 6, 123 * kModulo, 8);
}

QString mm(const QRectF &r)
{
    // Writes a rectangle as "left,top-right,bottom" in millimetres for failure messages.
    return QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// A region of a page rendered at a resolution, given in millimetres.
QImage regiao(const QImage &pagina, const QRectF &mm, double dpi)
{
    // Dots per millimetre: 11.811 at 300 dpi. Each of the four numbers is rounded on its own, so a
    // 10 mm tall region at 300 dpi is 118 rows high, whatever its top.
    const double px = dpi / 25.4;
    return pagina.copy(
        QRect(qRound(mm.left() * px), qRound(mm.top() * px), qRound(mm.width() * px), qRound(mm.height() * px)));
}

// The box of two rectangles agree to a tolerance in millimetres.
bool mesmaCaixa(const QRectF &a, const QRectF &b, double tolerancia)
{
    // Each of the four edges is checked separately. The tests pass two dots as the tolerance, 2 ×
    // 25.4 / dpi, which is 0.169 mm at 300 dpi and 0.339 mm at 150 dpi.
    return qAbs(a.left() - b.left()) <= tolerancia && qAbs(a.top() - b.top()) <= tolerancia
           && qAbs(a.right() - b.right()) <= tolerancia && qAbs(a.bottom() - b.bottom()) <= tolerancia;
}

// The cover sheet shared by the tests. Its values are, in order, the interested party, the
// subject, the full number, the date and the sector, as coverSheetBlocks expects them printed. The
// number is the first of the batch "the example" in batchNumbers_data, and its short form
// 000123/2005 is what the cover-sheet barcodes must read back as. The subject is long enough to
// need shrinking.
const FolhaDeRosto kFolha{
    QStringLiteral("MARIA DA SILVA SAURO"),
    QStringLiteral("Solicita a revisão da nota final da disciplina de cálculo diferencial e integral do segundo "
                   "semestre, pois houve erro na soma das notas parciais lançadas pelo professor responsável e a "
                   "secretaria não atendeu o pedido feito em tempo hábil por escrito com cópia ao coordenador"),
    QStringLiteral("54321.000123/2005-60"), QStringLiteral("13/12/2026"), QStringLiteral("PROTOCOLO GERAL")};

}  // namespace

// Qt Test class: each private slot is one test, and a slot ending in _data supplies its rows.
// m_dir holds every file the tests write and is removed with the test object.
class TestReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString pdfOf(const ReportRenderer &report, const QString &name)
    {
        const QString file = m_dir.filePath(name);
        // QVERIFY returns from the function it sits in, which must return void. Wrapping it in a
        // lambda called at once records a failure and still lets pdfOf return the path. A later
        // call with the same name overwrites the earlier file.
        [&] { QVERIFY(writePdf(report, file, {0, report.pageCount() - 1})); }();
        return file;
    }

    // The resolutions at which pages are rendered for the barcode reader:
    // a printer's, and a coarse one at which a bar is two dots wide.
    static void resolutions()
    {
        // At 150 dpi a module of 1/75 in is exactly 150 / 75 = 2 dots wide; at 300 dpi it is 4
        // dots wide.
        QTest::addColumn<double>("dpi");
        QTest::newRow("300 dpi") << 300.0;
        QTest::newRow("150 dpi") << 150.0;
    }

private slots:
    void sheetsHoldTheirLabels()
    {
        // Rows times columns: the first sheet is 20 rows by 4 columns (80), the second 12 by 5
        // (60), and the third 10 by 3 (30).
        QCOMPARE(bandsPerColumn(LayoutEtiqueta1()), 20);
        QCOMPARE(bandsPerPage(LayoutEtiqueta1()), 80);
        QCOMPARE(bandsPerColumn(LayoutEtiqueta2()), 12);
        QCOMPARE(bandsPerPage(LayoutEtiqueta2()), 60);
        QCOMPARE(bandsPerColumn(LayoutEtiqueta3()), 10);
        QCOMPARE(bandsPerPage(LayoutEtiqueta3()), 30);
        // The third sheet's labels, 66.675 mm wide, 3.175 mm apart, fill the
        // Letter page to its margins of 4.7625 mm.
        const ReportLayout terceira = LayoutEtiqueta3();
        QCOMPARE(terceira.columnWidth, 66.675);
        QCOMPARE(terceira.margins, QMarginsF(4.7625, 12.7, 4.7625, 12.7));
        // Across: 4.7625 + 3 × 66.675 + 2 × 3.175 + 4.7625 = 215.9 mm, the Letter width, where
        // columnLeft.back() is 144.4625 mm. Down: 12.7 + 10 bands + 12.7 must make 279.4 mm, so
        // each band is 25.4 mm tall.
        QVERIFY(qAbs(terceira.columnLeft.back() + terceira.columnWidth + terceira.margins.right()
                     - terceira.paperSize().width())
                < 1e-9);
        QVERIFY(qAbs(terceira.margins.top() + 10 * terceira.band.height + terceira.margins.bottom()
                     - terceira.paperSize().height())
                < 1e-9);
    }

    void labelPlace_data()
    {
        // Every number prints on three labels in a row, number n on labels 3n − 2 to 3n, which is
        // why number 7 takes labels 19 to 21. Positions are in millimetres from the page's
        // top-left. On the second sheet the rows are 21.2 mm apart, as in 12 + 6 × 21.2 = 139.2.
        // On the third they are 25.4 mm apart and the columns 69.85 mm apart, as in 4.7625 + 2 ×
        // 69.85 = 144.4625.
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
        // The third sheet: the fourth number on labels 10 (the column's last)
        // to 12, then page 2 after label 30.
        QTest::newRow("3: number 1, label 1") << 3 << 1 << 0 << 0 << 0 << 4.7625 << 12.7;
        QTest::newRow("3: number 4, label 10") << 3 << 10 << 0 << 0 << 9 << 4.7625 << 241.3;
        QTest::newRow("3: number 4, label 11") << 3 << 11 << 0 << 1 << 0 << 74.6125 << 12.7;
        QTest::newRow("3: number 10, label 30") << 3 << 30 << 0 << 2 << 9 << 144.4625 << 241.3;
        QTest::newRow("3: number 11, label 31") << 3 << 31 << 1 << 0 << 0 << 4.7625 << 12.7;
    }
    void labelPlace()
    {
        QFETCH(int, tipo);
        QFETCH(int, label);
        // placeBand counts labels from 0 while the table counts from 1.
        const BandPlace place = placeBand(etiqueta(tipo), label - 1);
        QTEST(place.page, "page");
        QTEST(place.column, "column");
        QTEST(place.row, "row");
        QFETCH(double, left);
        QFETCH(double, top);
        // A tolerance of 1e-9 mm means positions must come out of the layout arithmetic exactly,
        // not just close.
        QVERIFY2(qAbs(place.topLeft.x() - left) < 1e-9 && qAbs(place.topLeft.y() - top) < 1e-9,
                 qPrintable(QStringLiteral("at %1, %2").arg(place.topLeft.x()).arg(place.topLeft.y())));
    }

    void pagesOfABatch_data()
    {
        // Pages are ceil(3 × quantidade / labels per page). The first sheet gives 78 ≤ 80 for one
        // page and 81 for two, and 60000 / 80 = 750. The second gives 63 > 60 for two pages. The
        // third gives 60000 / 30 = 2000. A quantity of zero gives no page.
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
        QTest::newRow("3: 10") << 3 << 10 << 1;
        QTest::newRow("3: 11") << 3 << 11 << 2;
        QTest::newRow("3: 20000") << 3 << 20000 << 2000;
    }
    void pagesOfABatch()
    {
        QFETCH(int, tipo);
        QFETCH(int, quantidade);
        LoteEtiquetas lote;
        // Only the number of strings counts here; each stands for one number and so for three
        // labels.
        lote.setStringList(QStringList(quantidade, QStringLiteral("x")));
        QTEST(ReportRenderer(etiqueta(tipo), &lote).pageCount(), "pages");
    }

    void batchNumbers_data()
    {
        // The inputs are text, as a user would type them. A quantity of zero or below gives an
        // empty list rather than an error. A run that ends exactly at 999999 is accepted. A
        // one-digit year is padded to four digits, checked against FormataNumeroProcesso.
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
        // The unit is fixed at 54321 for every row.
        QTEST(NumerosDoLote(QStringLiteral("54321"), ano, inicial, quantidade), "numeros");
    }

    void batchRefusals_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("quantidade");
        // QString's "" is empty but not null, so those rows expect a ConversionError whose text is
        // empty. A null QString() expects the run to be refused with FaixaInvalida, and only those
        // rows fill faixa with the start of the message.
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
            // Reached only if neither exception is thrown; both catch clauses then check that the
            // kind of error matches the row.
            QFAIL("the batch was made");
        } catch (const ConversionError &e) {
            QVERIFY2(!naoConverte.isNull(), "a conversion error instead of the run's refusal");
            QCOMPARE(e.text(), naoConverte);
        } catch (const FaixaInvalida &e) {
            QVERIFY2(naoConverte.isNull(), "the run refused instead of a conversion error");
            QVERIFY2(e.message().startsWith(faixa), qPrintable(e.message()));
            // Each run refusal, besides its own start, also states the allowed range.
            QVERIFY(e.message().contains(QLatin1String("000000 a 999999")));
        }
        // A unit without a usable code makes no error while no number is asked for.
        QVERIFY(NumerosDoLote(unidade, QStringLiteral("2005"), QStringLiteral("1"), QStringLiteral("0")).isEmpty());
    }

    void labelNumbersPrintAtTheirPlaces_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("quantidade");
        // Seven numbers fill one page; 27, 21 and 11 each need 81, 63 or 33 labels and so spill
        // onto a second page of their sheets.
        QTest::newRow("sheet 1, 7 numbers") << 1 << 7;
        QTest::newRow("sheet 1, 27 numbers") << 1 << 27;
        QTest::newRow("sheet 2, 21 numbers") << 2 << 21;
        QTest::newRow("sheet 3, 11 numbers") << 3 << 11;
    }
    void labelNumbersPrintAtTheirPlaces()
    {
        QFETCH(int, tipo);
        QFETCH(int, quantidade);
        LoteEtiquetas lote;
        lote.setStringList(NumerosDoLote("54321", "2005", "123", QString::number(quantidade)));
        const ReportLayout layout = etiqueta(tipo);
        const QString pdf = pdfOf(ReportRenderer(layout, &lote), "labels.pdf");
        // 612 by 792 points is 8.5 by 11 inches.
        QCOMPARE(pdfPageSize(pdf), QSizeF(612, 792));  // Letter
        const QVector<PdfWord> words = pdfWords(pdf);
        // Exactly one word per label and no other text on the pages.
        QCOMPARE(words.size(), 3 * quantidade);
        for (int label = 0; label < 3 * quantidade; ++label) {
            const BandPlace place = placeBand(layout, label);
            const QPointF expected = place.topLeft + numberOffset(tipo);
            // The expected word starts at the band's corner plus the sheet's number offset. label
            // / 3 maps labels 0 to 2 back to the first number, 3 to 5 to the second, and so on.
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
        // With no strings there are no bands, so neither sheet gets even one blank page.
        QCOMPARE(ReportRenderer(LayoutEtiqueta1(), &lote).pageCount(), 0);
        QCOMPARE(ReportRenderer(LayoutEtiqueta2(), &lote).pageCount(), 0);
    }

    // Every label of a two-page run of the third sheet, rendered as a
    // printer would at 300 and at 150 dpi, reads back as its own short number
    // and nothing else, its bars where the layout puts them; each page as a
    // whole holds no other symbol.
    void labelBarcodesReadBack_data() { resolutions(); }
    void labelBarcodesReadBack()
    {
        QFETCH(double, dpi);
        LoteEtiquetas lote;
        lote.setStringList(NumerosDoLote("54321", "2005", "998", "20"));  // 000998 to 001017: 60 labels
        const ReportLayout layout = LayoutEtiqueta3();
        const ReportRenderer report(layout, &lote);
        // 20 numbers make 60 labels, which is exactly two pages of 30.
        QCOMPARE(report.pageCount(), 2);
        const QString pdf = pdfOf(report, "codigos.pdf");
        for (int page = 0; page < 2; ++page) {
            const QImage pagina = pdfPage(pdf, page, dpi);
            // The list holds the whole page first, then each label's own crop in label order.
            // codigosLidos answers with one list of reads per image, in the same order.
            QList<QImage> etiquetas{pagina};
            QStringList esperados;
            for (int label = 30 * page; label < 30 * page + 30; ++label) {
                const BandPlace place = placeBand(layout, label);
                etiquetas << regiao(pagina, QRectF(place.topLeft, QSizeF(layout.columnWidth, layout.band.height)), dpi);
                // Each number is expected three times here, once for each of its labels. The
                // expected text is "CODE-128:" followed by the short number.
                esperados << QStringLiteral("CODE-128:") + NumeroCurtoDoCompleto(lote.stringList().at(label / 3));
                const QRectF barras = barrasNaEtiqueta3(place.topLeft);
                // The crop is widened by 2 mm left and right and 1 mm above and below, so that
                // misplaced bars still fall inside it. Translating by the crop's origin brings the
                // ink box back to page millimetres.
                const QRectF tinta = inkBox(regiao(pagina, barras.adjusted(-2, -1, 2, 1), dpi), dpi)
                                         .translated(barras.topLeft() - QPointF(2, 1));
                QVERIFY2(mesmaCaixa(tinta, barras, 2 * 25.4 / dpi),
                         qPrintable(
                             QStringLiteral("label %1: bars at %2, not %3").arg(label + 1).arg(mm(tinta), mm(barras))));
            }
            const QList<QStringList> lidos = codigosLidos(etiquetas);
            QStringList naPagina = lidos.first();
            naPagina.sort();
            // Removing duplicates keeps the first of each number's three entries, leaving this
            // page's 10 numbers in label order. Zero-padded short numbers sort in that same order,
            // so they can be compared with the sorted reads of the whole page.
            esperados.removeDuplicates();
            QCOMPARE(naPagina, esperados);
            // Crop i, counted from 1, belongs to the page's (i − 1) / 3-th number. For example,
            // crop 4 is the first label of the second number, so it must read that number and no
            // other symbol.
            for (int i = 1; i < lidos.size(); ++i)
                QVERIFY2(lidos.at(i) == QStringList{esperados.at((i - 1) / 3)},
                         qPrintable(QStringLiteral("label %1 of page %2 reads %3")
                                        .arg(i)
                                        .arg(page + 1)
                                        .arg(lidos.at(i).join(u' '))));
        }
    }

    // The cover sheet's two barcodes, at 300 and 150 dpi: each block's reads
    // back as the short number, the page holds nothing else, and the number
    // is printed centred under the bars.
    void coverSheetBarcodesReadBack_data() { resolutions(); }
    void coverSheetBarcodesReadBack()
    {
        QFETCH(double, dpi);
        const QString pdf = m_dir.filePath("folha-codigos.pdf");
        // The cover sheet is written through SalvaFolhaDeRostoPdf here, not through pdfOf.
        SalvaFolhaDeRostoPdf(kFolha, pdf);
        const QImage pagina = pdfPage(pdf, 0, dpi);
        // The page is cut at 100.277 mm into an upper and a lower half of the 215.9 by 279.4 mm
        // page. The whole page and each half must each give the same one-item list.
        const QList<QStringList> lidos = codigosLidos(
            {pagina, regiao(pagina, QRectF(0, 0, 215.9, 100.277), dpi),
             regiao(pagina, QRectF(0, 100.277, 215.9, 279.4 - 100.277), dpi)});
        for (const QStringList &lido : lidos)
            QCOMPARE(lido, QStringList{QStringLiteral("CODE-128:000123/2005")});
        const QVector<PdfWord> words = pdfWords(pdf);
        for (bool baixo : {false, true}) {
            const QRectF barras = barrasNaFolha(baixo);
            // Unlike the labels, the crop stops at the bars' bottom edge. This keeps out the
            // number that the loop below expects within 2 mm under the bars.
            const QRectF tinta = inkBox(regiao(pagina, barras.adjusted(-2, -1, 2, 0), dpi), dpi)
                                     .translated(barras.topLeft() - QPointF(2, 1));
            QVERIFY2(mesmaCaixa(tinta, barras, 2 * 25.4 / dpi), qPrintable(mm(tinta) + " not " + mm(barras)));
            const PdfWord *texto = nullptr;
            // Looks for a word starting within 2 mm below the bars; if more than one matches, the
            // last one found is kept.
            for (const PdfWord &w : words)
                if (w.text == QLatin1String("000123/2005") && w.top > barras.bottom() && w.top < barras.bottom() + 2)
                    texto = &w;
            QVERIFY2(texto, baixo ? "no number under the lower bars" : "no number under the upper bars");
            // The word's centre must lie within 0.3 mm of the bars' centre.
            QVERIFY(qAbs((texto->left + texto->right) / 2 - barras.center().x()) < 0.3);
            // Clear of the block's first caption.
            QVERIFY(texto->bottom < (baixo ? 119.063 : 18.256));
        }
    }

    // Bars a scanner cannot read are refused with the layout; a text Code 128
    // cannot hold is refused with libzint's reason.
    void barcodeRules_data()
    {
        QTest::addColumn<double>("module");
        QTest::addColumn<double>("barHeight");
        QTest::addColumn<bool>("taken");
        // The limits are inclusive: a module of 0.25 mm and bars 8 mm high are both accepted.
        // Going under either limit is refused, even when the other value is generous.
        QTest::newRow("the narrowest and shortest") << 0.25 << 8.0 << true;
        QTest::newRow("narrower") << 0.24 << 10.0 << false;
        QTest::newRow("shorter") << 0.33 << 7.9 << false;
    }
    void barcodeRules()
    {
        QFETCH(double, module);
        QFETCH(double, barHeight);
        QFETCH(bool, taken);
        ReportLayout layout;
        layout.band.height = 30;
        BarcodeBox box;
        box.module = module;
        box.barHeight = barHeight;
        box.text = QStringLiteral("000123/2005");
        layout.band.barcodes.push_back(box);
        bool made = false;
        try {
            // The check happens when the renderer is built, and the error type is UsageError.
            ReportRenderer report(layout);
            made = true;
        } catch (const UsageError &) {
        }
        QCOMPARE(made, taken);
    }

    void code128Symbol()
    {
        // A short number: 123 modules of bars, 30 high, between quiet zones of 10.
        const Code128Symbol symbol = encodeCode128(QStringLiteral("000123/2005"), 30);
        // Widths are in modules and heights in the units passed in: 10 + 123 + 10 = 143 modules,
        // with the bars running from 10 to 133.
        QCOMPARE(symbol.width, 143.0);
        for (const QRectF &bar : symbol.bars)
            QVERIFY(bar.top() == 0 && bar.height() == 30 && bar.width() >= 1);
        QCOMPARE(symbol.bars.front().left(), 10.0);
        QCOMPARE(symbol.bars.back().right(), 133.0);
        try {
            // A character outside Latin-1 must raise ReportError. Its message starts with the text
            // quoted below and then goes on with the encoder's reason.
            encodeCode128(QStringLiteral("中"), 30);
            QFAIL("a character outside Latin-1 was encoded");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível criar o código de barras de 中: ")),
                     qPrintable(e.message()));
        }
    }

    void coverSheetBlocks_data()
    {
        QTest::addColumn<QString>("word");
        // The top-left of each word in the upper and lower blocks. The lower block sits about
        // 100.8 mm lower and 0.265 mm further right, but not every word moves by exactly the same
        // amount, which is why each row gives both points.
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
        // The static local means the PDF is built and parsed once, on the first row, and every
        // later row reuses those words.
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
            // Keeps words whose top lies in the box, with 0.2 mm of slack above it. The words stay
            // in the order pdfWords returns them.
            if (w.top < box.top() - 0.2 || w.top >= box.bottom())
                continue;
            if (w.text == QLatin1String("NR.PROCESSO:") || w.text == QLatin1String("54321.000123/2005-60")
                || w.text == QLatin1String("DATA:") || w.text == QLatin1String("13/12/2026"))
                continue;
            // The lambda lets QVERIFY return from it rather than from a function that returns a
            // list. A failing word is still added to the result after the failure is recorded.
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
        // inteiro means the whole value must print. Without it, a prefix of more than 400
        // characters, but less than the whole value, must print.
        QTest::addColumn<bool>("inteiro");
        QTest::newRow("interested party of 60 characters")
            << "interessado"
            << "Zona de Estudos Avançados em Tecnologias Sociais do Sertão 1" << true;
        QTest::newRow("subject of six 14-point lines") << "assunto" << kFolha.assunto << true;
        // "palavra " repeated 250 times is 2000 characters, and trimming drops the final space to
        // leave 1999.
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
        // Each box is left, top, width and height in millimetres. The interested party's box ends
        // at 36.248 mm and the subject's box at 70.115 mm in the upper block.
        const QList<QRectF> boxes = interessado ? QList<QRectF>{{51.329, 23.813, 117.740, 12.435},
                                                                {51.594, 124.619, 117.740, 12.435}}
                                                : QList<QRectF>{{51.329, 46.038, 117.475, 24.077},
                                                                {51.594, 146.844, 117.475, 24.077}};
        for (const QRectF &box : boxes) {
            // Words are joined with single spaces, which matches these values, since each
            // separates its words by one space.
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
        // With no margins, the band's coordinates are the page's coordinates, so the fixed box
        // ends at 20 + 30 = 50 mm.
        layout.margins = QMarginsF();
        layout.band.height = 50;
        TextBox box;
        box.family = QStringLiteral("Arial");
        box.pointSize = 20;
        box.text = QStringLiteral("WWWWWWWWWWWWWWWW");
        box.left = 20, box.top = 10, box.width = 30, box.height = 10;
        layout.band.texts.push_back(box);
        // This second copy differs only in growing to fit its text and in sitting 20 mm lower.
        box.autoSize = true;
        box.top = 30;
        layout.band.texts.push_back(box);
        const double dpi = 300;
        // At 300 dpi a 216 by 60 mm page is 2551 by 709 pixels. The dots-per-metre values give the
        // image the same 300 dpi that the millimetre arithmetic assumes.
        QImage page(qRound(216 / 25.4 * dpi), qRound(60 / 25.4 * dpi), QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            // The painter's scope ends here, so painting is finished before the image is read.
            ReportRenderer(layout).paintPage(painter, 0);
        }
        // 25 mm, or 295 pixels, lies between the first box (10 to 20 mm) and the second (30 to 40
        // mm), so each crop holds one box.
        const int middle = qRound(25 / 25.4 * dpi);
        const QRectF fixed = inkBox(page.copy(0, 0, page.width(), middle), dpi);
        const QRectF sized = inkBox(page.copy(0, middle, page.width(), page.height() - middle), dpi);
        // Sixteen W's at 20 points are far wider than 30 mm. The fixed box's ink must therefore
        // stop at its edge, within 0.2 mm, while the sized box runs past 100 mm; both start at the
        // same left.
        QVERIFY2(qAbs(fixed.right() - 50) <= 0.2, qPrintable(QString::number(fixed.right())));
        QVERIFY2(sized.right() > 100, qPrintable(QString::number(sized.right())));
        QVERIFY(qAbs(fixed.left() - sized.left()) <= 0.2);
    }

    void unwritablePdfIsReported()
    {
        const ReportRenderer report(LayoutFolhaDeRosto(kFolha));
        // A directory under /proc, where no file can be created.
        const QString file = QStringLiteral("/proc/vorn-sem-pasta/folha.pdf");
        try {
            writePdf(report, file, {0, 0});
            QFAIL("no error");
        } catch (const ReportError &e) {
            // The message names the full path given.
            QCOMPARE(e.message(), QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
        }
    }

    void printerDrawsAsThePdf()
    {
        LoteEtiquetas lote;
        // 21 numbers take 63 labels on the second sheet, so the second page holds labels 61 to 63,
        // the 21st number three times.
        lote.setStringList(NumerosDoLote("54321", "2005", "123", "21"));
        const ReportRenderer report(LayoutEtiqueta2(), &lote);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("printer.pdf"));
        // The range counts pages from 0, so {1, 1} prints the second page alone.
        QVERIFY(printPages(report, printer, {1, 1}));
        QCOMPARE(pdfPageSize(printer.outputFileName()), QSizeF(612, 792));  // Letter
        const QVector<PdfWord> printed = pdfWords(printer.outputFileName());
        QVector<PdfWord> written;
        // Only the written PDF's second page is kept, to compare with the printer's single page.
        for (const PdfWord &w : pdfWords(pdfOf(report, "written.pdf")))
            if (w.page == 1)
                written << w;
        QCOMPARE(printed.size(), written.size());
        QCOMPARE(printed.size(), 3);  // the range holds the second page alone
        for (int i = 0; i < written.size(); ++i) {
            QCOMPARE(printed[i].text, written[i].text);
            // Words are compared pairwise, assuming both PDFs list them in the same order;
            // positions must agree to within 0.05.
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
        // With -singlefile, pdftoppm writes tela.png without a page suffix; a non-zero exit fails
        // the test.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, m_dir.filePath("tela")}),
                 0);
        const QImage rendered(m_dir.filePath("tela.png"));
        QVERIFY(!rendered.isNull());
        // Each block on its own, so that a shift of one block shows.
        for (const QRect &block : {QRect(0, 0, screen.width(), screen.height() / 2 - 60),
                                   QRect(0, screen.height() / 2 - 60, screen.width(), screen.height() / 2 + 60)}) {
            // The two crops meet 60 pixels above the image's middle, and for an even height the
            // second one runs to the bottom. Each crop's ink box, from the painted image and from
            // the PDF's rendering, must agree on all four edges to within 0.2 mm.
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

// QTEST_MAIN supplies main() to run every private slot in order. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
