#pragma once

#include "UMaster.h"

#include "data/UnitOfWork.h"

#include <functional>

class DataSource;
class Field;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class RecordSet;

// The generic registry window: one editable record set on the main session
// with its tool bar, menu and status bar, the actions that insert, edit,
// delete, save, cancel, find and move on, each change bracketed in a unit
// of work that joins an outer window's unit, the required-field check, and
// the question asked when the window is closed with an unsaved change.
//
// A derived window declares Query's statements and fields (with their
// Tag, display label and origin) and its search settings in its
// constructor, builds its controls in corpo() bound through DS, and
// extends an action by overriding its operation and calling this class's
// at the point it chooses. Executa() shows the window modally; it discards
// itself when closed.
class TMasterCad : public TMaster
{
    Q_OBJECT

public:
    explicit TMasterCad(QWidget *parent = nullptr);
    ~TMasterCad() override;

    RecordSet *Query;
    DataSource *DS;
    QActionGroup *ActionList;
    QMenuBar *MainMenu;
    QMenu *menuAcao, *menuAjuda;
    QFrame *PainelDock;
    QStatusBar *StatusBar;
    QAction *actNovo, *actEditar, *actExcluir, *actSalvar, *actCancelar, *actLocalizar, *actLocalizarProxima,
        *actImprimir, *actAjuda, *actSobre, *actFechar;

    // Search settings, written by the derived window before Executa().
    QString NomeTabela, TituloTela, Fields, Where;
    // Kept by the window: the statement to restore, and whether no change of
    // this window's own is pending.
    QString sqlORIG;
    bool salvo = true;
    // Whether the last save stored the record: salvo is true as well after
    // a save that failed and was cancelled.
    bool gravado() const { return m_gravado; }
    // Whether the last save met a lost database link: the change was dropped
    // here, and nothing was read again (the next action makes the link anew).
    bool perdeuLigacao() const { return m_perdeuLigacao; }

    // Shows the window modally; returns once it has been closed.
    void Executa();

    QString textoStatus() const;  // status panel 0
    bool unidadeAberta() const { return m_unidade.isOpen(); }

    // The action operations; a derived window extends them.
    virtual void actNovoExecute();
    virtual void actEditarExecute();
    virtual void actExcluirExecute();
    virtual void actSalvarExecute();
    virtual void actCancelarExecute();
    virtual void actLocalizarExecute();
    virtual void actLocalizarProximaExecute();
    virtual void actImprimirExecute();
    virtual void actFecharExecute();
    void actSobreExecute();

protected:
    // Where the derived window puts its controls: between tool bar and status bar.
    QWidget *corpo() const { return m_corpo; }
    // Fixes the window's client area (menu bar not included).
    void setTamanhoCliente(int width, int height);
    // Asks "Deseja SALVAR?" about the change being typed: Yes runs the
    // window's whole save, No drops the change as "Cancelar" does. Returns
    // whether the change is settled (saved or dropped), so the caller may go on.
    bool resolveAlteracaoPendente();
    // Takes actions that this window does not offer out of its menu and tool
    // bar; their shortcut keys go with them, and so does a separator that is
    // left with nothing to separate.
    void escondeAcoes(const QList<QAction *> &acoes);

    // Record-set events.
    virtual void QueryAfterOpen();
    virtual void QueryAfterInsert();
    virtual void QueryAfterEdit();
    virtual void QueryAfterPost();
    virtual void QueryAfterCancel();

    // After a save has stood, before the list is read again: a window may
    // make the list read something else (sqlORIG and Query's parameters).
    virtual void listaAposSalvar() { }

    // Runs when the window has really closed: clears the settings. A derived
    // window clears the application's reference to itself after calling it.
    virtual void FormClose();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QAction *acao(const char *name, const QString &caption, const QString &hint);
    QToolButton *botao(QAction *action, const QIcon &icon);
    void criaAcoes();
    void criaMenu();
    void criaBarra();
    void AtualizaAcoes();
    void FormActivate();
    void ReabreLista();
    bool editando() const;
    // The record being inserted or edited when the link went down with it is
    // dropped, as "Cancelar" drops it: nothing of it is left on the server.
    void descartaAlteracaoPerdida();
    // Drops the change that the link took with it, without reading anything
    // again: the server may still not answer, and the next action tries it.
    // With desfazPost, a post that went through before the link was lost is
    // taken back from the list too.
    void descartaSemReler(bool desfazPost);
    // A save the server refused: the change is dropped, then the message shown.
    void falhaAoSalvar(const QString &mensagem);
    // Opens this window's unit and starts a new or edited record in it.
    void comecaAlteracao(const std::function<void()> &comeca);
    bool podeFechar();
    void perguntaVoltarAoInicio();
    void setStatus(const QString &text);

    QWidget *m_corpo;
    QLabel *m_status0;
    UnitOfWork m_unidade;
    bool m_aberturaFalhou = false;
    bool m_fechando = false;
    bool m_gravado = false;
    bool m_perdeuLigacao = false;
};
