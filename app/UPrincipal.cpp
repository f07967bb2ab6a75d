/*
 * Builds the main window in a fixed order: images, the designer form, actions with their icons and
 * handlers, menu entries that mirror those actions, then the status bar. Each handler is attached
 * through opens, which runs it inside executaAcao, and each window gets the data module and the
 * stored session context. Sair only closes the window, so leaving that way passes through
 * closeEvent, which records the end of use before quitting the event loop.
 */
#include "UPrincipal.h"
#include "ui_Principal.h"

#include "access/ControleAcesso.h"
#include "chart/UOrganograma.h"
#include "data/Errors.h"
#include "dossier/UCadProcessos2.h"
#include "dossier/U_EtqProcessos.h"
#include "registry/UcadComunidade.h"
#include "registry/UcadTiposProcesso.h"
#include "routing/UFilaSetor.h"
#include "routing/UcadTramitacoes.h"
#include "routing/UpesqProcessos.h"
#include "widgets/Centraliza.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/Icones.h"
#include "widgets/Imagens.h"
#include "widgets/MessageBox.h"
#include "widgets/USobre.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <utility>

TFPrincipal::TFPrincipal(TDM *dm, const SessionContext &contexto, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_contexto(contexto), m_ui(std::make_unique<Ui::FPrincipal>())
{
    CarregaImagens();
    m_ui->setupUi(this);
    createActions();
    createMenu();
    createStatusBar();

    // Restored size, centred on the desktop; start-up shows it maximised.
    CentralizaNaTela(this);
}

TFPrincipal::~TFPrincipal() = default;

// Copies the action's state once and again on every changed signal. The item is the connection's
// context, so the copying stops when the item is destroyed. Triggering the item triggers the
// action, which runs the handler that opens attached to it.
void TFPrincipal::segue(QAction *item, QAction *linked)
{
    // A menu entry follows its action's caption, icon and enabled state.
    const auto copia = [item, linked] {
        item->setText(linked->text());
        item->setIcon(linked->icon());
        item->setEnabled(linked->isEnabled());
    };
    copia();
    connect(linked, &QAction::changed, item, copia);
    connect(item, &QAction::triggered, linked, &QAction::trigger);
}

void TFPrincipal::createActions()
{
    // Pairs each action with its icon; an icon may serve several actions, as Icone::Lista does
    // here.
    const std::pair<QAction *, Icone> icones[] = {
        {m_ui->PRINCIPAL_cadProcessos, Icone::Documento},
        {m_ui->PRINCIPAL_cadTiposProcesso, Icone::Lista},
        {m_ui->PRINCIPAL_cadComunidade, Icone::Pessoas},
        {m_ui->PRINCIPAL_Tramitacoes, Icone::Seta},
        {m_ui->PRINCIPAL_Movimentacao, Icone::Lupa},
        {m_ui->PRINCIPAL_FilaSetor, Icone::Lista},
        {m_ui->m01_Sair, Icone::Sair},
        {m_ui->m03_Topicos, Icone::Ajuda},
        {m_ui->m03_Sobre, Icone::Sobre},
    };
    for (const auto &[acao, figura] : icones)
        acao->setIcon(icone(figura));

    opens(m_ui->PRINCIPAL_cadProcessos, [this] { PRINCIPAL_cadProcessosExecute(); });
    opens(m_ui->PRINCIPAL_cadTiposProcesso, [this] { (new TFcadTiposProcesso(m_dm, this))->Executa(); });
    opens(m_ui->PRINCIPAL_cadComunidade, [this] { (new TFcadComunidade(m_dm, this))->Executa(); });
    opens(m_ui->PRINCIPAL_Tramitacoes, [this] { (new TFcadTramitacoes(m_dm, m_contexto, this))->Executa(); });
    opens(m_ui->PRINCIPAL_Movimentacao, [this] { PRINCIPAL_MovimentacaoExecute(); });
    opens(m_ui->PRINCIPAL_FilaSetor, [this] { PRINCIPAL_FilaSetorExecute(); });
    // Help topics have no handler and are never enabled.
    m_ui->m03_Topicos->setEnabled(false);
    opens(m_ui->m03_Sobre, [this] { m03_SobreExecute(); });
    // Sair is wired to close rather than to quit, so closeEvent can refuse when the end of use
    // cannot be recorded.
    connect(m_ui->m01_Sair, &QAction::triggered, this, &QWidget::close);
}

void TFPrincipal::createMenu()
{
    // Each menu entry on the left follows the action on its right. The two entries below have no
    // action to follow and are wired directly.
    const std::pair<QAction *, QAction *> entradas[] = {
        {m_ui->CadastrodeProcessos1, m_ui->PRINCIPAL_cadProcessos},
        {m_ui->CadastrodeTiposdeProcesso1, m_ui->PRINCIPAL_cadTiposProcesso},
        {m_ui->CadastrodeComunidadeExterna1, m_ui->PRINCIPAL_cadComunidade},
        {m_ui->CadastrodeTramitaes1, m_ui->PRINCIPAL_Tramitacoes},
        {m_ui->MovimentaodeProcessos1, m_ui->PRINCIPAL_Movimentacao},
        {m_ui->ProcessosnoSetor1, m_ui->PRINCIPAL_FilaSetor},
        {m_ui->Sair1, m_ui->m01_Sair},
        {m_ui->picosdaAjuda1, m_ui->m03_Topicos},
        {m_ui->Sobre1, m_ui->m03_Sobre},
    };
    for (const auto &[item, linked] : entradas)
        segue(item, linked);
    m_ui->VisualizarSetoresdoVorlane1->setIcon(icone(Icone::Organograma));
    opens(m_ui->VisualizarSetoresdoVorlane1, [this] { VisualizarSetoresdoVorlane1Click(); });
    m_ui->EtiquetasdeProcessos1->setIcon(icone(Icone::Etiqueta));
    opens(m_ui->EtiquetasdeProcessos1, [this] { EtiquetasdeProcessos1Click(); });
}

void TFPrincipal::createStatusBar()
{
    // All three widths are minimums, and the first two are also fixed widths. The status bar gives
    // the third panel stretch 1, so it takes the remaining room. The panels hold only their
    // captions here.
    const struct
    {
        const char *text;
        int width;
    } panels[] = {{"Nome:", 300}, {"Máquina:", 100}, {"Horário de Entrada:", 50}};
    for (const auto &panel : panels) {
        auto *label = new QLabel(QString::fromUtf8(panel.text));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(panel.width);
        const bool last = &panel == &panels[2];
        if (!last)
            label->setFixedWidth(panel.width);
        // The last panel reaches to the window's right edge.
        m_ui->StatusBar1->addWidget(label, last ? 1 : 0);
    }
}

void TFPrincipal::opens(QAction *entry, std::function<void()> open)
{
    // An empty function disables the entry and connects nothing. Every call in this file passes a
    // lambda, so each entry given here starts enabled.
    entry->setEnabled(bool(open));
    // What goes wrong in a window shows in the error box, and the main window stays.
    if (open)
        connect(entry, &QAction::triggered, this, [this, open = std::move(open)] { executaAcao(this, open); });
}

void TFPrincipal::PRINCIPAL_MovimentacaoExecute()
{
    // It has no parent and deletes itself when closed; exec blocks until then.
    auto *movimentacao = new TFpesqProcessos(m_dm, m_contexto);
    movimentacao->setAttribute(Qt::WA_DeleteOnClose);
    movimentacao->exec();
}

void TFPrincipal::PRINCIPAL_FilaSetorExecute()
{
    // Whoever may open the routing window may route from the queue.
    TFFilaSetor fila(m_dm, m_contexto, m_ui->PRINCIPAL_Tramitacoes->isEnabled(), this);
    fila.exec();
}

void TFPrincipal::PRINCIPAL_cadProcessosExecute()
{
    (new TFCadProcessos(m_dm, m_contexto, this))->Executa();
}

void TFPrincipal::m03_SobreExecute()
{
    // Deleted on close, like the search window; the pointer is not used after exec.
    auto *sobre = new TFSobre;
    sobre->setAttribute(Qt::WA_DeleteOnClose);
    sobre->exec();
}

void TFPrincipal::VisualizarSetoresdoVorlane1Click()
{
    // Created without a parent, on the data module alone, with no session context.
    TFOrganograma FOrganograma(m_dm);
    FOrganograma.exec();
}

void TFPrincipal::EtiquetasdeProcessos1Click()
{
    TFormEtqProcessos etiquetas(m_dm, m_contexto, this);
    etiquetas.exec();
}

void TFPrincipal::showEvent(QShowEvent *event)
{
    // The picture is read only when the window is first shown, not while it
    // is being created.
    if (m_ui->Image1->pixmap().isNull())
        m_ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/fundo.png")));
    QMainWindow::showEvent(event);
}

void TFPrincipal::closeEvent(QCloseEvent *event)
{
    try {
        // On success the close is accepted and the event loop quits, which makes app.exec return
        // in start-up.
        ControleAcesso::FinalizaUsoAplicacao(m_contexto.CodUsuario, m_contexto.CodAplicacao, m_contexto.NomeMaquina);
    } catch (const AppError &error) {
        // The use stays recorded and the window open; closing again retries.
        MessageBox::Erro(this, error.message());
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
