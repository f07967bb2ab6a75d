#pragma once

#include "FolhaDeRosto.h"

#include "registry/UMasterCad.h"

#include "data/SessionContext.h"

#include <memory>

class CadastroProcessos;
class OrigemProcesso;
namespace Ui {
class CorpoProcessos;
}

// The dossier register: a new dossier's number, date, subject, type,
// origin and the sector of its first routing, saved together with that
// first routing in one transaction; a dossier found again shows its origin
// and first routing, and its cover sheet is previewed from here.
class TFCadProcessos : public TMasterCad
{
    Q_OBJECT

public:
    // Restricts the data module's units list to the session's unit and opens
    // the lists of the window; throws DbError when they cannot be read.
    explicit TFCadProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent = nullptr);
    ~TFCadProcessos() override;

    // The dossier's record set, its lists and the save's server steps.
    CadastroProcessos &cadastro() const { return *m_cadastro; }

    void actNovoExecute() override;
    void actEditarExecute() override;
    void actCancelarExecute() override;
    void actLocalizarExecute() override;

    // The cover sheet of the dossier found last.
    const FolhaDeRosto &folhaDeRosto() const { return m_folha; }

protected:
    void QueryAfterEdit() override;
    bool podeGravar() override;
    void preparaRegistro() override;
    void dentroDaTransacao() override;
    void listaAposSalvar() override;
    void aposGravacao(Gravacao gravacao) override;
    void FormClose() override;

private:
    // Gives the form's controls what a form cannot hold: lists, icons, bindings, event operations.
    void ligaCorpo();
    void FormCreate();
    void SpeedButtonEtqClick();
    void SpeedButtonCadTipoProcessoClick();
    // Shows the units list's current unit and, when it is another one than
    // the sector list's, reopens the sector list on it.
    void segueUnidade();
    // The screen values no field binds, derived from the listed dossier
    // whenever the list moves, is read again or leaves a change: its number
    // and origin, its cover sheet, and the sector list on its first move; so
    // that nothing of another dossier stands beside its fields (an edit
    // saves what they show). Not while a dossier is typed or saved (the
    // window's unit of work is open), nor while the search window moves the list.
    void segueProcesso();
    // Shows the listed dossier; with the link lost, only what needs no server.
    void mostraProcessoAtual();
    // The part of it that needs no server: the number, the origin and the
    // cover sheet. Returns whether a dossier is listed.
    bool mostraNumeroEOrigem();
    // The origin pickers and registries act only on a dossier being changed.
    void habilitaOrigem();
    // Reads the type list again: a type registered inside a change that was
    // given up is gone from it.
    void releTipos();
    bool editandoProcesso() const;

    const SessionContext m_contexto;
    std::unique_ptr<Ui::CorpoProcessos> m_ui;
    CadastroProcessos *m_cadastro;
    OrigemProcesso *m_origem;
    FolhaDeRosto m_folha;
    // While the search window is open, the list's moves are not followed.
    bool m_pesquisando = false;
    // The link went down: the type list and the dossier's first move are
    // read by the next change, nothing is read before.
    bool m_releTipos = false;
    QString m_numeroGravado;
    QMetaObject::Connection m_segueUnidades;
};
