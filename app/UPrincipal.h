#pragma once

#include "data/SessionContext.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class TDM;

namespace Ui {
class FPrincipal;
}

// The main window: a backdrop with the menu from which every other window
// is opened, each on the data module and with the session context it was
// given. Closing it ends the user's recorded use and the program.
class TFPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    TFPrincipal(TDM *dm, const SessionContext &contexto, QWidget *parent = nullptr);
    ~TFPrincipal() override;

    // Whom the window and every window it opens work for.
    const SessionContext &contexto() const { return m_contexto; }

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
    void PRINCIPAL_FilaSetorExecute();
    void m03_SobreExecute();
    void VisualizarSetoresdoVorlane1Click();
    void EtiquetasdeProcessos1Click();
    void PRINCIPAL_cadProcessosExecute();

    TDM *const m_dm;
    const SessionContext m_contexto;
    std::unique_ptr<Ui::FPrincipal> m_ui;
};
