#include "UPrincipal.h"

#include "access/ControleAcesso.h"
#include "chart/UOrganograma.h"
#include "data/DbError.h"
#include "data/SessionContext.h"
#include "dossier/UCadProcessos2.h"
#include "dossier/U_EtqProcessos.h"
#include "registry/UcadComunidade.h"
#include "registry/UcadTiposProcesso.h"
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
#include <QVBoxLayout>

TFPrincipal *FPrincipal = nullptr;

TFPrincipal::TFPrincipal(QWidget *parent) : QMainWindow(parent)
{
    CarregaImagens();
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Vorlane - Tramix"));
    createActions();
    createMenu();
    createBackdrop();
    createStatusBar();

    // Restored size, centred on the desktop; start-up shows it maximised.
    resize(696, 395);
    CentralizaNaTela(this);
}

QAction *TFPrincipal::action(const char *name, const QString &caption, const QIcon &icon)
{
    auto *a = new QAction(icon, caption, this);
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction *TFPrincipal::menuItem(QMenu *menu, const char *name, QAction *linked)
{
    // A menu entry follows its action's caption, icon and enabled state.
    QAction *item = menuItem(menu, name, linked->text(), linked->icon());
    item->setEnabled(linked->isEnabled());
    connect(linked, &QAction::changed, item, [item, linked] {
        item->setText(linked->text());
        item->setIcon(linked->icon());
        item->setEnabled(linked->isEnabled());
    });
    connect(item, &QAction::triggered, linked, &QAction::trigger);
    return item;
}

QAction *TFPrincipal::menuItem(QMenu *menu, const char *name, const QString &caption, const QIcon &icon)
{
    QAction *item = menu->addAction(icon, caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

void TFPrincipal::createActions()
{
    PRINCIPAL_cadProcessos = action("PRINCIPAL_cadProcessos", QStringLiteral("Cadastro de Processos"),
                                    icone(Icone::Documento));
    PRINCIPAL_cadTiposProcesso = action("PRINCIPAL_cadTiposProcesso", QStringLiteral("Cadastro de Tipos de Processo"),
                                        icone(Icone::Lista));
    PRINCIPAL_cadComunidade = action("PRINCIPAL_cadComunidade", QStringLiteral("Cadastro de Comunidade Externa"),
                                     icone(Icone::Pessoas));
    PRINCIPAL_Tramitacoes = action("PRINCIPAL_Tramitacoes", QStringLiteral("Tramitações de Processos"),
                                   icone(Icone::Seta));
    PRINCIPAL_Movimentacao = action("PRINCIPAL_Movimentacao", QStringLiteral("Visualizar Movimentação de Processos"),
                                    icone(Icone::Lupa));
    m01_Sair = action("m01_Sair", QStringLiteral("Sair"), icone(Icone::Sair));
    m03_Topicos = action("m03_Topicos", QStringLiteral("Tópicos da Ajuda"), icone(Icone::Ajuda));
    m03_Sobre = action("m03_Sobre", QStringLiteral("Sobre ..."), icone(Icone::Sobre));

    opens(PRINCIPAL_cadProcessos, [this] { PRINCIPAL_cadProcessosExecute(); });
    opens(PRINCIPAL_cadTiposProcesso, [this] { (new TFcadTiposProcesso(this))->Executa(); });
    opens(PRINCIPAL_cadComunidade, [this] { (new TFcadComunidade(this))->Executa(); });
    opens(PRINCIPAL_Tramitacoes, [this] { (new TFcadTramitacoes(this))->Executa(); });
    opens(PRINCIPAL_Movimentacao, [this] { PRINCIPAL_MovimentacaoExecute(); });
    // Help topics have no handler and are never enabled.
    m03_Topicos->setEnabled(false);
    opens(m03_Sobre, [this] { m03_SobreExecute(); });
    connect(m01_Sair, &QAction::triggered, this, &QWidget::close);
}

void TFPrincipal::createMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    Principal1 = bar->addMenu(QStringLiteral("   Principal   "));
    Principal1->setObjectName(QStringLiteral("Principal1"));
    CadastrodeProcessos1 = menuItem(Principal1, "CadastrodeProcessos1", PRINCIPAL_cadProcessos);
    CadastrodeTiposdeProcesso1 = menuItem(Principal1, "CadastrodeTiposdeProcesso1", PRINCIPAL_cadTiposProcesso);
    CadastrodeComunidadeExterna1 = menuItem(Principal1, "CadastrodeComunidadeExterna1", PRINCIPAL_cadComunidade);
    Principal1->addSeparator();
    CadastrodeTramitaes1 = menuItem(Principal1, "CadastrodeTramitaes1", PRINCIPAL_Tramitacoes);
    MovimentaodeProcessos1 = menuItem(Principal1, "MovimentaodeProcessos1", PRINCIPAL_Movimentacao);
    Principal1->addSeparator();
    VisualizarSetoresdoVorlane1 = menuItem(Principal1, "VisualizarSetoresdoVorlane1",
                                           QStringLiteral("Visualizar Setores do Vorlane"), icone(Icone::Organograma));
    opens(VisualizarSetoresdoVorlane1, [this] { VisualizarSetoresdoVorlane1Click(); });
    Principal1->addSeparator();
    Sair1 = menuItem(Principal1, "Sair1", m01_Sair);

    Relatorios1 = bar->addMenu(QStringLiteral("Relatórios"));
    Relatorios1->setObjectName(QStringLiteral("Relatorios1"));
    EtiquetasdeProcessos1 = menuItem(Relatorios1, "EtiquetasdeProcessos1", QStringLiteral("Etiquetas de Processos"),
                                     icone(Icone::Etiqueta));
    opens(EtiquetasdeProcessos1, [this] { EtiquetasdeProcessos1Click(); });

    Ajuda1 = bar->addMenu(QStringLiteral("    Ajuda    "));
    Ajuda1->setObjectName(QStringLiteral("Ajuda1"));
    picosdaAjuda1 = menuItem(Ajuda1, "picosdaAjuda1", m03_Topicos);
    Ajuda1->addSeparator();
    Sobre1 = menuItem(Ajuda1, "Sobre1", m03_Sobre);
}

void TFPrincipal::createBackdrop()
{
    // The backdrop colour fills the client area; menu and status bar keep the desktop's.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette backdrop = client->palette();
    backdrop.setColor(QPalette::Window, QColor(120, 160, 200));
    client->setPalette(backdrop);
    client->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    linha1 = new QFrame(client);
    linha1->setObjectName(QStringLiteral("linha1"));
    linha1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    linha1->setFixedHeight(2);
    layout->addWidget(linha1);
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(1, 1);
    layout->addWidget(Image1, 1);
    setCentralWidget(client);
}

void TFPrincipal::createStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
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
        StatusBar1->addWidget(label, last ? 1 : 0);
    }
}

void TFPrincipal::opens(QAction *entry, std::function<void()> open)
{
    entry->setEnabled(bool(open));
    // What goes wrong in a window shows in the error box, and the main window stays.
    if (open)
        connect(entry, &QAction::triggered, this, [this, open = std::move(open)] { executaAcao(this, open); });
}

void TFPrincipal::PRINCIPAL_MovimentacaoExecute()
{
    auto *movimentacao = new TFpesqProcessos;
    movimentacao->setAttribute(Qt::WA_DeleteOnClose);
    movimentacao->exec();
}

void TFPrincipal::PRINCIPAL_cadProcessosExecute()
{
    (new TFCadProcessos(this))->Executa();
}

void TFPrincipal::m03_SobreExecute()
{
    auto *sobre = new TFSobre;
    sobre->setAttribute(Qt::WA_DeleteOnClose);
    sobre->exec();
}

void TFPrincipal::VisualizarSetoresdoVorlane1Click()
{
    TFOrganograma FOrganograma;
    FOrganograma.exec();
}

void TFPrincipal::EtiquetasdeProcessos1Click()
{
    TFormEtqProcessos etiquetas(this);
    etiquetas.exec();
}

void TFPrincipal::showEvent(QShowEvent *event)
{
    // The window is created hidden before the login: its picture is read
    // only when it is first shown, so that the login does not wait for it.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(QPixmap(QStringLiteral(":/images/fundo.png")));
    QMainWindow::showEvent(event);
}

void TFPrincipal::closeEvent(QCloseEvent *event)
{
    try {
        ControleAcesso::FinalizaUsoAplicacao(CodUsuario, CodAplicacao, NomeMaquina);
    } catch (const DbError &error) {
        // The use stays recorded and the window open; closing again retries.
        MessageBox::Erro(this, error.message());
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
