/*
 * Builds the label sheets from a single helper, which sets the margins, the left edge of each
 * column, the column width, the label height and the number's box inside each label. Each band is
 * repeated three times. The third sheet also adds a barcode of the short number, centred under the
 * full number.
 */
#include "LayoutEtiquetas.h"

#include "NumeroProcesso.h"

namespace {

// The field order matters, because the layouts below fill this struct by position.
struct Folha
{
    QMarginsF margens;
    std::vector<double> colunas;
    double larguraColuna, alturaEtiqueta;
    double pontos;
    double esquerda, topo, largura, altura;  // the number's box within the label
};

ReportLayout folha(const Folha &f)
{
    ReportLayout layout;
    layout.margins = f.margens;
    layout.columnLeft = f.colunas;
    layout.columnWidth = f.larguraColuna;
    layout.band.height = f.alturaEtiqueta;
    // Each batch row prints three labels in a row.
    layout.band.copies = 3;
    TextBox numero;
    numero.name = QStringLiteral("Numero");
    // The box reads the model column "Numero" that LoteEtiquetas provides.
    numero.column = QStringLiteral("Numero");
    numero.family = QStringLiteral("Arial");
    numero.pointSize = f.pontos;
    numero.left = f.esquerda;
    numero.top = f.topo;
    numero.width = f.largura;
    numero.height = f.altura;
    layout.band.texts.push_back(numero);
    return layout;
}

const QMarginsF kMargensDasFolhas(14, 12, 14, 12);

}  // namespace

ReportLayout LayoutEtiqueta1()
{
    return folha({kMargensDasFolhas, {14, 61, 110, 158}, 47, 12.7, 10, 5.292, 5.821, 40.217, 4.763});
}

ReportLayout LayoutEtiqueta2()
{
    // The columns sit 37.6 mm apart, the same as the column width, so the labels touch side by
    // side.
    return folha({kMargensDasFolhas, {14, 51.6, 89.2, 126.8, 164.4}, 37.6, 21.2, 8, 1.588, 9.26, 34.131, 3.26});
}

ReportLayout LayoutEtiqueta3()
{
    // The sheet's measures are whole fractions of an inch: labels of
    // 2 5/8 × 1 in, 3/16 in from the sides, 1/2 in from the top and bottom,
    // a column every 2 3/4 in.
    const double inch = 25.4;
    // This gives a side margin of 4.7625 mm and a column step of 69.85 mm, so the columns start at
    // 4.7625, 74.6125 and 144.4625 mm.
    const double lado = inch * 3 / 16, passo = inch * 11 / 4;
    ReportLayout layout = folha({QMarginsF(lado, inch / 2, lado, inch / 2),
                                 {lado, lado + passo, lado + 2 * passo},
                                 inch * 21 / 8,
                                 inch,
                                 10,
                                 15,
                                 3,
                                 48,
                                 4.763});
    BarcodeBox codigo;
    codigo.name = QStringLiteral("NumeroCurto");
    codigo.column = QStringLiteral("NumeroCurto");
    // Centred on the label, under the number.
    codigo.barHeight = 10;
    // The whole symbol, quiet zones included, is centred within the 66.675 mm label.
    codigo.left = (inch * 21 / 8 - LarguraCodigoNumeroCurto() * codigo.module) / 2;
    // The bars start at 9.5 mm, below the number's box, which ends at 3 + 4.763 = 7.763 mm.
    codigo.top = 9.5;
    layout.band.barcodes.push_back(codigo);
    return layout;
}
