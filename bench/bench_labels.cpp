// Label sheets to PDF through the report engine against a plain QPdfWriter
// loop drawing the same texts at the same places (and, on the third sheet,
// the same barcodes' bars as rectangles, encoded by libzint as the engine does); peak memory of the PDF
// export and of the preview at 100 and 1,000 pages; time until the preview
// has drawn its first page. Every figure comes from a child process of its
// own (so its peak memory is its own); the cases run alternately and each
// figure is the median of the runs.
//
//   bench_labels [runs]          runs everything and prints the report
//   bench_labels CASE NUMBERS    one case, printing "seconds pages peak-KiB"

#include "dossier/LayoutEtiquetas.h"
#include "dossier/LoteEtiquetas.h"
#include "dossier/NumeroProcesso.h"
#include "report/BandPlacement.h"
#include "report/Code128.h"
#include "report/PageView.h"
#include "report/ReportFonts.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "tests/Controles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

// Processor time of this process, which the load of a shared machine moves
// less than the time on the clock.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

ReportLayout sheet(const QString &name)
{
    return name.endsWith(u'1') ? LayoutEtiqueta1() : name.endsWith(u'2') ? LayoutEtiqueta2() : LayoutEtiqueta3();
}

// The bars of a number's short form in the writer's dots, from the symbol's corner.
QVector<QRectF> barsInDots(const BarcodeBox &box, const QString &number, double dotsPerMm)
{
    const double module = box.module * dotsPerMm;
    QVector<QRectF> bars;
    for (const QRectF &bar : encodeCode128(NumeroCurtoDoCompleto(number), box.barHeight / box.module).bars)
        bars.push_back(QRectF(bar.x() * module, bar.y() * module, bar.width() * module, bar.height() * module));
    return bars;
}

// The same drawing as the engine's, written straight on the writer: the
// font set once, each number drawn three times at its label's place, with
// its barcode's bars where the sheet has one (encoded once per number). Kept
// out of line, so that an instruction count can be taken of it alone.
__attribute__((noinline)) int rawLoop(const ReportLayout &layout, const QStringList &numbers, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const TextBox &box = layout.band.texts.front();
    QFont font(printFamily(box.family));
    font.setPointSizeF(box.pointSize);
    painter.setFont(font);
    const double dotsPerMm = writer.resolution() / 25.4;
    const double ascent = painter.fontMetrics().ascent();
    const int perPage = bandsPerPage(layout);
    int page = 0;
    QVector<QRectF> bars;
    for (int label = 0; label < numbers.size() * 3; ++label) {
        const BandPlace place = placeBand(layout, label);
        if (place.page != page) {
            writer.newPage();
            page = place.page;
        }
        painter.drawText(QPointF((place.topLeft.x() + box.left) * dotsPerMm,
                                 (place.topLeft.y() + box.top) * dotsPerMm + ascent),
                         numbers.at(label / 3));
        for (const BarcodeBox &code : layout.band.barcodes) {
            if (label % 3 == 0)
                bars = barsInDots(code, numbers.at(label / 3), dotsPerMm);
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.translate((place.topLeft.x() + code.left) * dotsPerMm, (place.topLeft.y() + code.top) * dotsPerMm);
            painter.drawRects(bars.constData(), int(bars.size()));
            painter.restore();
        }
    }
    return (numbers.size() * 3 + perPage - 1) / perPage;
}

int runCase(const QString &name, int count)
{
    QTemporaryDir dir;
    LoteEtiquetas lote;
    lote.setStringList(
        NumerosDoLote(QStringLiteral("54321"), QStringLiteral("2005"), QStringLiteral("0"), QString::number(count)));
    const ReportRenderer report(sheet(name), &lote);
    QElapsedTimer clock;
    clock.start();
    double cpu = cpuSeconds();
    int pages = report.pageCount();
    if (name.startsWith(QLatin1String("engine"))) {
        writePdf(report, dir.filePath(QStringLiteral("engine.pdf")), {0, pages - 1});
    } else if (name.startsWith(QLatin1String("raw"))) {
        pages = rawLoop(report.layout(), lote.stringList(), dir.filePath(QStringLiteral("raw.pdf")));
    } else {
        // The preview as the label window opens it, until its first page is on the screen.
        ReportPreview preview(report);
        preview.setWindowState(Qt::WindowMaximized);
        QObject::connect(controle<PageView>(&preview, "Paginas"), &PageView::firstPageShown, &preview,
                         &QDialog::accept);
        clock.restart();
        cpu = cpuSeconds();
        preview.exec();
    }
    std::printf("%.6f %.6f %d %ld\n", clock.nsecsElapsed() / 1e9, cpuSeconds() - cpu, pages, peakKiB());
    return 0;
}

struct Figures
{
    std::vector<double> seconds, cpu, peak;
    int pages = 0;
};

void runChild(const QString &name, int count, Figures &figures)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {name, QString::number(count)});
    child.waitForFinished(-1);
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || out.size() != 4) {
        std::fprintf(stderr, "%s %d failed: %s\n", qPrintable(name), count, child.readAllStandardError().constData());
        return;
    }
    figures.seconds.push_back(out[0].toDouble());
    figures.cpu.push_back(out[1].toDouble());
    figures.pages = out[2].toInt();
    figures.peak.push_back(out[3].toDouble() / 1024.0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3)
        return runCase(QString::fromLocal8Bit(argv[1]), atoi(argv[2]));

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // 20,000 numbers are 60,000 labels: 750 pages of the first sheet, 1,000 of the second;
    // 6,667 numbers are 20,001 labels, 667 pages of the third.
    struct Case
    {
        const char *name;
        int numbers;
    };
    const Case cases[] = {{"engine1", 20000},  {"raw1", 20000},   {"engine2", 20000},
                          {"raw2", 20000},     {"engine2", 2000}, {"preview2", 2000},
                          {"preview2", 20000}, {"engine3", 6667}, {"raw3", 6667}};
    std::vector<Figures> figures(std::size(cases));
    for (int run = 0; run < runs; ++run)
        for (size_t i = 0; i < std::size(cases); ++i)
            runChild(QLatin1String(cases[i].name), cases[i].numbers, figures[i]);

    auto rate = [&](size_t i) { return figures[i].pages / median(figures[i].seconds); };
    auto cpuRate = [&](size_t i) { return figures[i].pages / median(figures[i].cpu); };
    std::printf("Labels to PDF, medians of %d runs (pages per second of clock time and of processor time; "
                "peak memory of the process)\n",
                runs);
    for (size_t i = 0; i < 4; ++i)
        std::printf("  %-8s %6d numbers %5d pages  %8.1f pages/s  %8.1f pages/cpu-s  %6.1f MiB\n", cases[i].name,
                    cases[i].numbers, figures[i].pages, rate(i), cpuRate(i), median(figures[i].peak));
    for (size_t i = 7; i < 9; ++i)
        std::printf("  %-8s %6d numbers %5d pages  %8.1f pages/s  %8.1f pages/cpu-s  %6.1f MiB\n", cases[i].name,
                    cases[i].numbers, figures[i].pages, rate(i), cpuRate(i), median(figures[i].peak));
    std::printf("  engine / raw QPdfWriter loop, clock: sheet 1 %.2fx, sheet 2 %.2fx, sheet 3 (barcodes) %.2fx "
                "(target at least 0.8x)\n",
                rate(0) / rate(1), rate(2) / rate(3), rate(7) / rate(8));
    std::printf("  engine / raw QPdfWriter loop, processor: sheet 1 %.2fx, sheet 2 %.2fx, sheet 3 %.2fx\n",
                cpuRate(0) / cpuRate(1), cpuRate(2) / cpuRate(3), cpuRate(7) / cpuRate(8));
    std::printf("  PDF peak memory, %d against %d pages: %.1f / %.1f MiB = %.2fx (target at most 1.2x)\n",
                figures[2].pages, figures[4].pages, median(figures[2].peak), median(figures[4].peak),
                median(figures[2].peak) / median(figures[4].peak));
    std::printf("Preview of the second sheet until its first page is drawn\n");
    for (size_t i = 5; i < 7; ++i)
        std::printf("  %5d pages: %7.1f ms (%6.1f ms of processor)  %6.1f MiB\n", figures[i].pages,
                    median(figures[i].seconds) * 1000, median(figures[i].cpu) * 1000, median(figures[i].peak));
    std::printf("  1,000 against 100 pages: time %.2fx, processor time %.2fx, peak memory %.2fx\n",
                median(figures[6].seconds) / median(figures[5].seconds),
                median(figures[6].cpu) / median(figures[5].cpu), median(figures[6].peak) / median(figures[5].peak));
    return 0;
}
