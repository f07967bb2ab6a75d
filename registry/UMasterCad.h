#pragma once

#include "UMaster.h"

#include "data/UnitOfWork.h"

#include <functional>
#include <memory>

class DataSource;
class Field;
class QAction;
class QFrame;
class QLabel;
class QToolButton;
class RecordSet;
class TDM;

namespace Ui {
class MasterCad;
}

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
    // dm: the data module whose main session the window runs on.
    explicit TMasterCad(TDM *dm, QWidget *parent = nullptr);
    ~TMasterCad() override;

    // The window's record set, for reading; its statements and fields are the derived window's.
    RecordSet *query() const { return Query; }
    // The search settings the derived window gave, and the statement to restore.
    const QString &nomeTabela() const { return NomeTabela; }
    const QString &tituloTela() const { return TituloTela; }
    const QString &where() const { return Where; }
    const QString &sqlOrig() const { return sqlORIG; }
    // Whether no change of this window's own is pending.
    bool salvo() const { return m_salvo; }

    // What a save did.
    enum class Gravacao {
        NadaAGravar,     // no record was being inserted or edited
        Recusada,        // a check stopped it, with its message shown: the record stays as typed
        Gravada,         // stored and committed (or posted into an outer window's unit)
        Falhou,          // the server refused it: the change was dropped, the message shown
        LigacaoPerdida,  // the link went with it: dropped here, nothing read again
    };
    // The window's whole save: the window's own check, the record's
    // preparation, the required fields, the post, the work that stands or
    // falls with it, the commit, the list read again. Tells what happened;
    // every message has been shown by then.
    Gravacao salva();

    // Shows the window modally; returns once it has been closed.
    void Executa();

    QString textoStatus() const;  // status panel 0
    bool unidadeAberta() const { return m_unidade.isOpen(); }

    // The action operations; a derived window extends them.
    virtual void actNovoExecute();
    virtual void actEditarExecute();
    virtual void actExcluirExecute();
    void actSalvarExecute() { salva(); }
    virtual void actCancelarExecute();
    virtual void actLocalizarExecute();
    virtual void actLocalizarProximaExecute();
    virtual void actImprimirExecute();
    virtual void actFecharExecute();
    void actSobreExecute();

protected:
    TDM *const m_dm;
    RecordSet *Query;
    DataSource *DS;
    // The tool bar, where a derived window may add a button of its own.
    QFrame *PainelDock;
    QAction *actNovo, *actEditar, *actExcluir, *actSalvar, *actCancelar, *actLocalizar, *actLocalizarProxima,
        *actImprimir, *actAjuda, *actSobre, *actFechar;

    // Search settings, written by the derived window in its constructor.
    QString NomeTabela, TituloTela, Fields, Where;
    // Kept by the window: the statement to restore.
    QString sqlORIG;

    // Where the derived window puts its controls: between tool bar and status bar.
    QWidget *corpo() const;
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

    // The steps of a save, in their order. A window's own check: false
    // stops the save, with the window's message already shown.
    virtual bool podeGravar() { return true; }
    // Sets what the user does not type, before the required-field check.
    virtual void preparaRegistro() { }
    // After the post, inside the transaction: what must stand or fall with
    // the record.
    virtual void dentroDaTransacao() { }
    // After a save has stood, before the list is read again: a window may
    // make the list read something else (sqlORIG and Query's parameters).
    virtual void listaAposSalvar() { }
    // At the end of every save that had a record to save, with its outcome
    // (a saved one's list read again).
    virtual void aposGravacao(Gravacao) { }

    // Runs when the window has really closed: clears the settings. A derived
    // window closes what it opened after calling it.
    virtual void FormClose();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void criaAcoes();
    void criaBarra();
    void AtualizaAcoes();
    void FormActivate();
    void ReabreLista();
    Gravacao gravaRegistro();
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

    std::unique_ptr<Ui::MasterCad> m_ui;
    QLabel *m_status0;
    UnitOfWork m_unidade;
    bool m_aberturaFalhou = false;
    bool m_fechando = false;
    bool m_salvo = true;
};
