/*
 * Builds the dossier's cover sheet as a report layout and gathers the values printed on it. A
 * table of elements gives each box one position in the upper block and one in the lower, and every
 * element becomes a box in both blocks. A line and one barcode per block are added, then the
 * values are set on the boxes by name. FolhaDoProcesso reads the register's current dossier into
 * those values but leaves the sector empty; SetorDaFolha reads the sector from the first move,
 * which the register must have read beforehand, and the caller puts it in `setor` before laying
 * out.
 */
#include "FolhaDeRosto.h"

#include "CadastroProcessos.h"

#include "NumeroProcesso.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "report/Code128.h"

#include <QLocale>

namespace {

// Four presets of family and size; Courier12 and Arial10 are bold, the two larger Arial sizes are
// not.
enum class Fonte { Courier12, Arial10, Arial14, Arial16 };

// One box placed in both blocks: captions carry fixed text, values receive theirs later by name.
// The lower block has its own left, top and width but shares the height.
struct Elemento
{
    const char *nome;
    const char *legenda;  // the caption, or none for a value
    Fonte fonte;
    double esquerda, topo;                 // upper block
    double esquerdaBaixo, topoBaixo;       // lower block
    double largura, larguraBaixo, altura;  // no width: sized to its text
    bool quebra;
};

// Positions in millimetres from the page's top left corner.
const Elemento kElementos[] = {
    {"LegendaInteressado", "INTERESSADO:", Fonte::Courier12, 51.329, 18.256, 51.594, 119.063, 30.480, 30.480, 4.233,
     false},
    {"Interessado", nullptr, Fonte::Arial16, 51.329, 23.813, 51.594, 124.619, 117.740, 117.740, 12.435, true},
    {"LegendaAssunto", "ASSUNTO:", Fonte::Courier12, 51.329, 41.540, 51.594, 142.346, 20.320, 20.320, 4.233, false},
    {"Assunto", nullptr, Fonte::Arial14, 51.329, 46.038, 51.594, 146.844, 117.475, 117.475, 24.077, true},
    {"LegendaNrProcesso", "NR.PROCESSO:", Fonte::Courier12, 51.329, 75.142, 51.594, 174.890, 30.480, 30.480, 4.233,
     false},
    {"NrProcesso", nullptr, Fonte::Arial10, 81.756, 75.142, 82.286, 174.890, 0, 0, 4.233, false},
    {"LegendaData", "DATA:", Fonte::Arial10, 129.117, 75.142, 129.382, 174.890, 10.848, 10.848, 4.233, false},
    {"Data", nullptr, Fonte::Arial10, 141.288, 75.142, 141.552, 174.890, 0, 0, 4.233, false},
    {"LegendaDestino", "TRAMITACAO/DESTINO:", Fonte::Courier12, 51.329, 81.756, 51.594, 182.563, 52.388, 51.858, 4.233,
     false},
    {"Destino", nullptr, Fonte::Arial10, 51.329, 87.048, 51.594, 187.590, 0, 0, 4.233, false},
};

// Both blocks' boxes carry the element's name, which is what the setText calls in
// LayoutFolhaDeRosto look up.
TextBox caixa(const Elemento &e, bool baixo)
{
    TextBox box;
    box.name = QLatin1String(e.nome);
    if (e.legenda)
        box.text = QLatin1String(e.legenda);
    switch (e.fonte) {
    case Fonte::Courier12:
        box.family = QStringLiteral("Courier"), box.pointSize = 12, box.bold = true;
        break;
    case Fonte::Arial10:
        box.family = QStringLiteral("Arial"), box.pointSize = 10, box.bold = true;
        break;
    case Fonte::Arial14:
        box.family = QStringLiteral("Arial"), box.pointSize = 14;
        break;
    case Fonte::Arial16:
        box.family = QStringLiteral("Arial"), box.pointSize = 16;
        break;
    }
    box.left = baixo ? e.esquerdaBaixo : e.esquerda;
    box.top = baixo ? e.topoBaixo : e.topo;
    box.width = baixo ? e.larguraBaixo : e.largura;
    box.height = e.altura;
    // A width of 0 means the box grows to fit its text; for example NrProcesso, Data and Destino
    // have no fixed width.
    box.autoSize = box.width == 0;
    box.wordWrap = e.quebra;
    // A value longer than its box prints smaller, down to 8 points, not cut.
    if (e.quebra)
        box.minPointSize = 8;
    return box;
}

// The short number's barcode above each block's first caption, its bars
// ending at the right edge of the interested party's box, the number
// printed under them; the lower block's lies as far below the dotted line
// as the blocks are apart.
BarcodeBox codigoDeBarras(bool baixo)
{
    BarcodeBox codigo;
    codigo.name = QStringLiteral("NumeroCurto");
    codigo.barHeight = 8;
    codigo.humanReadable = true;
    codigo.pointSize = 8;
    // This is the right edge of the Interessado box: 51.329 + 117.740 = 169.069 mm in the upper
    // block.
    const double direita = (baixo ? 51.594 : 51.329) + 117.740;
    // The symbol's full width in modules includes its quiet zones. Taking one quiet zone off
    // before multiplying by the module width makes the bars end at that edge, with the trailing
    // quiet zone lying past it.
    codigo.left = direita - (LarguraCodigoNumeroCurto() - Code128Symbol::kQuietZoneModules) * codigo.module;
    // The lower barcode is shifted by the distance between the blocks' first captions: 6 +
    // (119.063 − 18.256) = 106.807 mm.
    codigo.top = baixo ? 6 + (119.063 - 18.256) : 6;
    return codigo;
}

}  // namespace

// The layout has one band with one column that spans the whole paper width, so the page carries a
// single band of 208.492 mm.
ReportLayout LayoutFolhaDeRosto(const FolhaDeRosto &valores)
{
    ReportLayout layout;
    layout.margins = QMarginsF(0, 0, 0, 0);
    layout.columnLeft = {0};
    layout.columnWidth = layout.paperSize().width();
    layout.band.height = 208.492;
    // The ten upper-block boxes are added first and the ten lower-block boxes after them.
    for (bool baixo : {false, true})
        for (const Elemento &e : kElementos)
            layout.band.texts.push_back(caixa(e, baixo));
    // The line runs from 47.361 mm at a height of 100.277 mm, is 125.942 mm long and 0.75 thick.
    // It lies below the upper block's last value, which starts at 87.048 mm, and above the lower
    // block's first caption at 119.063 mm.
    layout.band.lines.push_back({47.361, 100.277, 173.303 - 47.361, 0.75});
    for (bool baixo : {false, true})
        layout.band.barcodes.push_back(codigoDeBarras(baixo));
    layout.setText(QStringLiteral("Interessado"), valores.interessado);
    layout.setText(QStringLiteral("Assunto"), valores.assunto);
    layout.setText(QStringLiteral("NrProcesso"), valores.numero);
    layout.setText(QStringLiteral("Data"), valores.data);
    layout.setText(QStringLiteral("Destino"), valores.setor);
    // The barcode's text is derived from the full number. An empty number gives an empty text, and
    // a text that is not a full form throws UsageError.
    layout.setText(QStringLiteral("NumeroCurto"), NumeroCurtoDoCompleto(valores.numero));
    return layout;
}

FolhaDeRosto FolhaDoProcesso(const CadastroProcessos &c)
{
    FolhaDeRosto folha;
    // NRPROCESSO holds unit × 1 000 000 + sequence. For example, 54321000123 splits into "54321"
    // and 123, and with ANO "2005" this formats as "54321.000123/2005-60", check digits included.
    const PartesNumero partes = PartesDoNumeroArmazenado(c.NRPROCESSO->asFloat());
    folha.numero = FormataNumeroProcesso(partes.codUnidade, partes.sequencia, c.ANO->asString());
    folha.interessado = c.NOMEINTERESSADO->asString();
    folha.assunto = c.ASSUNTO->asString();
    // Only the date part is printed, in the workstation locale's short format; the time is
    // dropped.
    folha.data = QLocale().toString(c.DATAPROCESSO->asDateTime().date(), QLocale::ShortFormat);
    return folha;
}

QString SetorDaFolha(const CadastroProcessos &c)
{
    // A first move that is closed or has no rows raises ConversionError, so the sheet is never
    // printed with a blank destination.
    if (!c.primeiraTramitacao->isOpen() || c.primeiraTramitacao->isEmpty())
        throw ConversionError(QString(), QStringLiteral("Processo sem tramitação: não há setor de destino (NOMESETOR) "
                                                        "para a folha de rosto"));
    return c.primeiraTramitacao->fieldByName(QStringLiteral("NOMESETOR"))->asString();
}
