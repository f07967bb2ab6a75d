#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
namespace Ui {
class FPrincipal;
}

// The main window: a backdrop with the menu from which every other window
// is opened. Closing it ends the user's recorded use and the program.
class TFPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFPrincipal(QWidget *parent = nullptr);
    ~TFPrincipal() override;

    QFrame *linha1;
    QLabel *Image1;
    QStatusBar *StatusBar1;

    QAction *PRINCIPAL_cadProcessos, *PRINCIPAL_cadTiposProcesso, *PRINCIPAL_cadComunidade, *PRINCIPAL_Tramitacoes,
        *PRINCIPAL_Movimentacao, *m01_Sair, *m03_Topicos, *m03_Sobre;

    QMenu *Principal1, *Relatorios1, *Ajuda1;
    QAction *CadastrodeProcessos1, *CadastrodeTiposdeProcesso1, *CadastrodeComunidadeExterna1, *CadastrodeTramitaes1,
        *MovimentaodeProcessos1, *VisualizarSetoresdoVorlane1, *Sair1, *EtiquetasdeProcessos1, *picosdaAjuda1, *Sobre1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenu();
    void createStatusBar();
    // Makes a menu entry show and run an action.
    void segue(QAction *item, QAction *linked);
    // Connects an entry to what it opens. An entry whose window does not
    // exist in this build stays disabled.
    void opens(QAction *entry, std::function<void()> open);

    void PRINCIPAL_MovimentacaoExecute();
    void m03_SobreExecute();
    void VisualizarSetoresdoVorlane1Click();
    void EtiquetasdeProcessos1Click();
    void PRINCIPAL_cadProcessosExecute();

    std::unique_ptr<Ui::FPrincipal> m_ui;
};

// The application's main window, created hidden at start-up.
extern TFPrincipal *FPrincipal;
