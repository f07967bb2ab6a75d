#include "LayoutEtiquetas.h"

namespace {

struct Folha
{
    std::vector<double> colunas;
    double larguraColuna, alturaEtiqueta;
    double pontos;
    double esquerda, topo, largura, altura;  // the number's box within the label
};

ReportLayout folha(const Folha &f)
{
    ReportLayout layout;
    layout.margins = QMarginsF(14, 12, 14, 12);
    layout.columnLeft = f.colunas;
    layout.columnWidth = f.larguraColuna;
    layout.band.height = f.alturaEtiqueta;
    layout.band.copies = 3;
    TextBox numero;
    numero.name = QStringLiteral("Numero");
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

}  // namespace

ReportLayout LayoutEtiqueta1()
{
    return folha({{14, 61, 110, 158}, 47, 12.7, 10, 5.292, 5.821, 40.217, 4.763});
}

ReportLayout LayoutEtiqueta2()
{
    return folha({{14, 51.6, 89.2, 126.8, 164.4}, 37.6, 21.2, 8, 1.588, 9.26, 34.131, 3.26});
}
