/*
 * A dialog over one sector's queue. The source combo picks the sector, FilaDoSetor reads its
 * dossiers and the counts per waiting band, ModeloFila shows them in the grid, and a bar chart
 * plots the bands. A change of sector, of filter text or of the requested sort order each calls
 * abreFila, which reopens the queue and redraws the chart. Routing takes the typed numbers or the
 * selected rows, checks them through TramitacaoEmLote, asks about the ones that cannot go, and
 * saves the rest in one transaction. Export writes every column of the queue to a CSV file.
 */
#include "UFilaSetor.h"
#include "ui_FilaSetor.h"

#include "FilaDoSetor.h"
#include "ModeloFila.h"
#include "PlanilhaCsv.h"
#include "TramitacaoEmLote.h"
#include "UpesqProcessos.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/UDm.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/MessageBox.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSaveFile>
#include <QValueAxis>

const QString TFFilaSetor::kSemDestino = QStringLiteral("É necessário escolher o setor de destino dos processos.");
const QString TFFilaSetor::kSemProcessos = QStringLiteral(
    "Selecione na lista os processos a tramitar, ou digite os seus números.");
const QString TFFilaSetor::kNadaATramitar = QStringLiteral("Nenhum processo a tramitar.");
const QString TFFilaSetor::kCancelada = QStringLiteral("Tramitação cancelada: nenhum processo foi tramitado.");

namespace {

// Above this many dossiers the batch shows its progress, with Cancel.
constexpr int kProgressoAcimaDe = 300;
// Dossiers named one by one in the list of those left out.
constexpr int kPendenciasListadas = 20;

// Gives the phrase shown after a dossier's number in the list of those left out; any value other
// than NaoEncontrado reads as already in the destination.
QString motivo(TramitacaoEmLote::Motivo m)
{
    return m == TramitacaoEmLote::Motivo::NaoEncontrado ? QStringLiteral("não encontrado")
                                                         : QStringLiteral("já está no setor de destino");
}

}  // namespace

TFFilaSetor::TFFilaSetor(TDM *dm, const SessionContext &contexto, bool podeTramitar, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_contexto(contexto), m_ui(std::make_unique<Ui::FFilaSetor>())
{
    m_ui->setupUi(this);
    setFont(FonteDasJanelas(font()));
    m_fila = new FilaDoSetor(m_dm->Conexao, this);
    m_modelo = new ModeloFila(m_fila, this);
    m_modelo->setObjectName(QStringLiteral("dsFila"));
    m_ui->grdFila->setModel(m_modelo);
    // Only the arrow is set here; the order the query uses comes from the model's ordem() and
    // decrescente().
    m_ui->grdFila->horizontalHeader()->setSortIndicator(FilaDoSetor::Desde, Qt::AscendingOrder);
    m_ui->grdFila->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // One line of text per row.
    m_ui->grdFila->verticalHeader()->setDefaultSectionSize(m_ui->grdFila->fontMetrics().height() + 6);
    // One width in pixels per column, in FilaDoSetor's column order; the array is sized by
    // NumeroDeColunas, and a column given no value here starts at width zero.
    const int larguras[FilaDoSetor::NumeroDeColunas] = {150, 170, 190, 140, 120, 110, 45};
    for (int coluna = 0; coluna < FilaDoSetor::NumeroDeColunas; ++coluna)
        m_ui->grdFila->setColumnWidth(coluna, larguras[coluna]);
    // Must run before the first abreFila, because mostraFaixas writes into the bars created there.
    criaGrafico();
    // Without the right to route, the queue is only shown.
    m_ui->PainelLote->setEnabled(podeTramitar);

    // The sectors, the unit's first, each with the dossiers it holds; the
    // server's clock gives the day and the date of the moves.
    m_fila->abreSetores(m_contexto.CodUnidade, m_dm->Data);
    // Each sector goes into both combos with its code as item data: the source shows its dossier
    // count, the destination only the name.
    for (int linha = 0; linha < m_fila->qrySetores->rowCount(); ++linha) {
        const QVariant codigo = m_fila->qrySetores->value(linha, m_fila->qrySetoresCODSETOR->index());
        const QString nome = m_fila->qrySetores->value(linha, m_fila->qrySetoresDESCRICAO->index()).toString();
        const int quantidade = m_fila->qrySetores->value(linha, m_fila->qrySetoresQUANTIDADE->index()).toInt();
        m_ui->cbSetor->addItem(QStringLiteral("%1 (%2)").arg(nome).arg(quantidade), codigo);
        m_ui->cbDestino->addItem(nome, codigo);
    }
    m_fila->qrySetores->close();
    // No destination starts chosen, so tramita asks for one before any move.
    m_ui->cbDestino->setCurrentIndex(-1);
    m_ui->dtData->setDateTime(m_dm->DataSYSDATE->asDateTime());
    // m_hoje stays fixed for the life of the window; the model, the chart bands and the export all
    // count waiting days from it.
    m_hoje = m_dm->DataSYSDATE->asDateTime().date();
    m_modelo->setHoje(m_hoje);
    // The first addItem made the first sector current, so its queue opens at once; with no sectors
    // the index stays -1 and abreFila only closes the queue.
    abreFila();

    // Connected only after the combos are filled, so adding items above does not reopen the queue
    // each time; the filter reopens it on every keystroke.
    connect(m_ui->cbSetor, &QComboBox::currentIndexChanged, this, [this] { executaAcao(this, [this] { abreFila(); }); });
    connect(m_ui->edtFiltro, &QLineEdit::textChanged, this, [this] { executaAcao(this, [this] { abreFila(); }); });
    // A sort request from the model reopens the queue, passing the model's new order to
    // FilaDoSetor.
    connect(m_modelo, &ModeloFila::ordemPedida, this, [this] { executaAcao(this, [this] { abreFila(); }); });
    connect(m_ui->grdFila, &QAbstractItemView::doubleClicked, this, &TFFilaSetor::grdFilaDblClick);
    connect(m_ui->btnTramitar, &QPushButton::clicked, this, &TFFilaSetor::btnTramitarClick);
    connect(m_ui->btnExportar, &QPushButton::clicked, this, &TFFilaSetor::btnExportarClick);
    connect(m_ui->btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFFilaSetor::~TFFilaSetor() = default;

void TFFilaSetor::criaGrafico()
{
    // The view's own chart: one set in its place would leave it to nobody.
    QChart *grafico = m_ui->chtDias->chart();
    grafico->setObjectName(QStringLiteral("graficoDias"));
    grafico->setTitle(QStringLiteral("Processos por dias de espera"));
    grafico->legend()->hide();
    grafico->setMargins(QMargins(4, 4, 4, 4));
    // The set starts with one zero bar per band; mostraFaixas later replaces the values in place
    // instead of rebuilding the series.
    m_barras = new QBarSet(QStringLiteral("Processos"));
    m_barras->setObjectName(QStringLiteral("barrasDias"));
    QStringList faixas;
    for (int faixa = 0; faixa < FilaDoSetor::kFaixas; ++faixa) {
        *m_barras << 0;
        faixas << FilaDoSetor::tituloDaFaixa(faixa);
    }
    // The chart takes ownership of the series and axes it is given, and the series takes ownership
    // of the bar set.
    auto *serie = new QBarSeries;
    serie->append(m_barras);
    serie->setLabelsVisible(true);
    grafico->addSeries(serie);
    auto *eixoFaixas = new QBarCategoryAxis;
    eixoFaixas->append(faixas);
    grafico->addAxis(eixoFaixas, Qt::AlignBottom);
    serie->attachAxis(eixoFaixas);
    auto *eixoQuantidade = new QValueAxis;
    eixoQuantidade->setLabelFormat(QStringLiteral("%d"));
    grafico->addAxis(eixoQuantidade, Qt::AlignLeft);
    serie->attachAxis(eixoQuantidade);
    m_ui->chtDias->setRenderHint(QPainter::Antialiasing);
}

void TFFilaSetor::abreFila()
{
    // With no sector chosen, the queue is closed and the chart keeps its last values.
    if (m_ui->cbSetor->currentIndex() < 0) {
        m_fila->qryFila->close();
        return;
    }
    m_fila->abreFila(m_ui->cbSetor->currentData().toDouble(), m_ui->edtFiltro->text(), m_modelo->ordem(),
                     m_modelo->decrescente());
    // The chart is redrawn after every reopen of the queue.
    mostraFaixas();
}

void TFFilaSetor::mostraFaixas()
{
    // Counts are written by band index into the kFaixas bars that criaGrafico created.
    const QVector<int> quantidades = m_fila->faixas(m_ui->cbSetor->currentData().toDouble(), m_hoje);
    int maior = 0;
    for (int faixa = 0; faixa < quantidades.size(); ++faixa) {
        m_barras->replace(faixa, quantidades.at(faixa));
        maior = qMax(maior, quantidades.at(faixa));
    }
    // Example: a tallest bar of 20 gives an axis up to 20 + 4 + 1 = 25; with at most 3 dossiers
    // the axis still spans 0 to 4.
    const auto eixos = m_ui->chtDias->chart()->axes(Qt::Vertical);
    // Room above the tallest bar for its label.
    if (!eixos.isEmpty())
        eixos.first()->setRange(0, qMax(4, maior + maior / 5 + 1));
    int total = 0;
    for (int quantidade : quantidades)
        total += quantidade;
    // The summary is the sum of the bands, not the number of rows in the grid.
    m_ui->lblResumo->setText(QStringLiteral("%1 processo(s) no setor").arg(total));
}

void TFFilaSetor::grdFilaDblClick(const QModelIndex &index)
{
    // Opens the movement viewer modally on the short number of the row that was double-clicked.
    executaAcao(this, [this, index] {
        TFpesqProcessos movimentacao(m_dm, m_contexto, this);
        movimentacao.mostraProcesso(m_fila->numeroCurto(index.row()));
        movimentacao.exec();
    });
}

void TFFilaSetor::btnTramitarClick()
{
    executaAcao(this, [this] { tramita(); });
}

void TFFilaSetor::tramita()
{
    // Checked before any look-up, so a missing destination costs no query.
    if (m_ui->cbDestino->currentIndex() < 0) {
        MessageBox::Dialogo(this, kSemDestino, MessageBox::Tipo::Warning, MessageBox::Ok);
        m_ui->cbDestino->setFocus();
        return;
    }
    const double destino = m_ui->cbDestino->currentData().toDouble();
    Session &sessao = *m_dm->Conexao;

    // The numbers typed, else the rows selected.
    QVector<TramitacaoEmLote::Pendencia> pendencias;
    QVector<TramitacaoEmLote::Item> itens;
    const QString numeros = m_ui->edtNumeros->toPlainText();
    // Typed numbers take precedence over the grid selection; text made only of blanks counts as
    // none typed, and then the selected rows are used, each with its code taken straight from the
    // queue.
    if (!numeros.trimmed().isEmpty()) {
        itens = TramitacaoEmLote::leNumeros(sessao, numeros, &pendencias);
    } else {
        for (const QModelIndex &linha : m_ui->grdFila->selectionModel()->selectedRows())
            itens.append({m_fila->codProcesso(linha.row()), m_fila->texto(linha.row(), FilaDoSetor::Numero, {})});
    }
    // Both empty means nothing was typed or selected; if every typed number failed, pendencias is
    // not empty and the user sees those numbers listed below instead.
    if (itens.isEmpty() && pendencias.isEmpty()) {
        MessageBox::Dialogo(this, kSemProcessos, MessageBox::Tipo::Warning, MessageBox::Ok);
        return;
    }
    // Only found items are checked here; the ones not found are already in pendencias, with code
    // 0.
    const QVector<TramitacaoEmLote::Pendencia> noDestino = TramitacaoEmLote::jaNoDestino(sessao, itens, destino);
    pendencias += noDestino;

    // Nothing is saved until the user leaves out what cannot go.
    if (!pendencias.isEmpty()) {
        QStringList lista;
        // At most 20 entries are named; with 23 left out, the list ends with "e mais 3".
        for (int i = 0; i < qMin(int(pendencias.size()), kPendenciasListadas); ++i)
            lista << QStringLiteral("%1: %2").arg(pendencias.at(i).numero, motivo(pendencias.at(i).motivo));
        if (pendencias.size() > kPendenciasListadas)
            lista << QStringLiteral("e mais %1").arg(pendencias.size() - kPendenciasListadas);
        QVector<TramitacaoEmLote::Item> demais;
        // demais keeps the items whose code is not in noDestino; the numbers that were not found
        // never became items, so they need no filtering.
        for (const TramitacaoEmLote::Item &item : itens) {
            bool fica = true;
            for (const TramitacaoEmLote::Pendencia &p : noDestino)
                fica = fica && p.codProcesso != item.codProcesso;
            if (fica)
                demais.append(item);
        }
        // When nothing is left, the list is only shown and the method returns without asking.
        if (demais.isEmpty()) {
            MessageBox::Dialogo(this, QStringLiteral("Estes processos não podem ser tramitados:\r\r%1\r\r%2")
                                          .arg(lista.join(QLatin1Char('\r')), kNadaATramitar),
                                MessageBox::Tipo::Information, MessageBox::Ok);
            return;
        }
        const QString pergunta = QStringLiteral("Estes processos não podem ser tramitados:\r\r%1\r\r"
                                                "Tramitar os outros %2 sem eles?")
                                     .arg(lista.join(QLatin1Char('\r')))
                                     .arg(demais.size());
        // Any answer but Yes keeps the typed text and saves nothing.
        if (MessageBox::Dialogo(this, pergunta, MessageBox::Tipo::Confirmation, MessageBox::Yes | MessageBox::No)
            != MessageBox::Yes)
            return;
        itens = demais;
    }

    std::unique_ptr<QProgressDialog> progresso;
    // Small batches run without a progress window; above 300 items one appears at once and blocks
    // this window while the batch runs.
    if (itens.size() > kProgressoAcimaDe) {
        progresso = std::make_unique<QProgressDialog>(QStringLiteral("Tramitando processos..."),
                                                      QStringLiteral("Cancelar"), 0, int(itens.size()), this);
        progresso->setObjectName(QStringLiteral("dlgProgresso"));
        progresso->setWindowModality(Qt::WindowModal);
        progresso->setMinimumDuration(0);
        progresso->setValue(0);
    }
    const bool gravou = TramitacaoEmLote::grava(sessao, itens, destino, m_ui->dtData->dateTime(),
                                                [&progresso](int feitos, int) {
                                                    // The total is ignored because the dialog already
                                                    // holds it as its maximum; without a dialog the
                                                    // callback always lets the batch go on, so grava
                                                    // returns false only through Cancel.
                                                    if (!progresso)
                                                        return true;
                                                    progresso->setValue(feitos);
                                                    return !progresso->wasCanceled();
                                                });
    // Destroying the dialog closes it before the message boxes below; if grava throws, the
    // unique_ptr still closes it as the exception leaves.
    progresso.reset();
    if (!gravou) {
        MessageBox::Dialogo(this, kCancelada, MessageBox::Tipo::Information, MessageBox::Ok);
        return;
    }
    // Reached only after a commit: the typed numbers are cleared and the source queue is read
    // again, so the grid and chart show the sector after the moves.
    m_ui->edtNumeros->clear();
    abreFila();
    // itens is now the list actually saved, without any entries left out at the question above.
    MessageBox::Dialogo(this,
                        QStringLiteral("%1 processo(s) tramitado(s) para %2.")
                            .arg(itens.size())
                            .arg(m_ui->cbDestino->currentText()),
                        MessageBox::Tipo::Information, MessageBox::Ok);
}

void TFFilaSetor::btnExportarClick()
{
    executaAcao(this, [this] { exporta(); });
}

void TFFilaSetor::exporta()
{
    // Uses Qt's own dialog rather than the platform's, starting in the home folder with
    // processos.csv proposed; a name typed without an extension gets .csv.
    QFileDialog dialogo(this, QStringLiteral("Exportar"), QDir::homePath(),
                        QStringLiteral("Planilha CSV (*.csv)"));
    dialogo.setObjectName(QStringLiteral("dlgExportar"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.selectFile(QStringLiteral("processos.csv"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    QSaveFile saida(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file as it was; each failure raises ValidationError with the file
    // name and Qt's error text.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(PlanilhaCsv(linhasDaFila())) < 0 || !saida.commit())
        throw ValidationError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString()));
}

QVector<QStringList> TFFilaSetor::linhasDaFila()
{
    // The header row always comes first, so with no queue open the export holds only the column
    // titles.
    QStringList cabecalho;
    for (int coluna = 0; coluna < FilaDoSetor::NumeroDeColunas; ++coluna)
        cabecalho << FilaDoSetor::tituloDaColuna(FilaDoSetor::Coluna(coluna));
    QVector<QStringList> linhas{cabecalho};
    if (!m_fila->qryFila->isOpen())
        return linhas;
    // Every row is fetched first, so the export covers the whole queue and not only the rows
    // loaded so far.
    m_fila->qryFila->fetchAll();
    for (int linha = 0; linha < m_fila->qryFila->rowCount(); ++linha) {
        // Each cell comes from FilaDoSetor::texto with m_hoje, so day counts use the window's
        // fixed date.
        QStringList campos;
        for (int coluna = 0; coluna < FilaDoSetor::NumeroDeColunas; ++coluna)
            campos << m_fila->texto(linha, FilaDoSetor::Coluna(coluna), m_hoje);
        linhas << campos;
    }
    return linhas;
}
