#pragma once

#include "FolhaDeRosto.h"

#include "registry/UMasterCad.h"

#include <memory>

class CadastroProcessos;
class DBDateEdit;
class DBLookupComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TFcadSimples;
namespace Ui {
class CorpoProcessos;
}
class QToolButton;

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
    explicit TFCadProcessos(QWidget *parent = nullptr);
    ~TFCadProcessos() override;

    // The dossier's record set, its lists and the save's server steps.
    CadastroProcessos &cadastro() const { return *m_cadastro; }

    QToolButton *SpeedButtonEtq;
    QGroupBox *GroupBox3, *GroupBox1, *GroupBox2, *GroupBoxTramitacao;
    DBLookupComboBox *DBLookupComboBox2;
    QLineEdit *DBEdit5;
    QLineEdit *DBEditCodUnidade;
    QLineEdit *MaskEditNrProcesso;
    DBDateEdit *DBDateEditData;
    QPlainTextEdit *DBMemoAssunto;
    DBLookupComboBox *DBLookupComboBox1;
    QToolButton *SpeedButtonCadTipoProcesso;
    QTabWidget *PageControlOrigem;
    QWidget *TabSheetSetor, *TabSheetAluno, *TabSheetServidor, *TabSheetComunidade;
    QLineEdit *EditNomeSetor, *EditNomeAluno, *EditNomeServidor, *EditNomeComunidade;
    QToolButton *SpeedButtonPesqSetor, *SpeedButtonPesqAluno, *SpeedButtonPesqServidor, *SpeedButtonPesqComunidade,
        *SpeedButtonCadComExterna;
    DBLookupComboBox *DBLookupComboBoxSetorInicial;

    void actNovoExecute() override;
    void actEditarExecute() override;
    void actCancelarExecute() override;
    void actLocalizarExecute() override;
    void actLocalizarProximaExecute() override;

    // Shows the origin of the current dossier and fills its cover sheet.
    void origem();
    // The cover sheet of the dossier found last.
    const FolhaDeRosto &folhaDeRosto() const { return m_folha; }

    void SpeedButtonEtqClick();
    void SpeedButtonCadTipoProcessoClick();
    void SpeedButtonPesqSetorClick(int kind);
    void SpeedButtonCadComExternaClick();

protected:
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
    // Shows the units list's current unit and, when it is another one than
    // the sector list's, reopens the sector list on it.
    void segueUnidade();
    void PageControlOrigemChange();
    void esvaziaNomes();
    // Shows the listed dossier as a look-up does: its number and origin in
    // the boxes that no field binds, its cover sheet, and the sector list on
    // its first move; so that nothing of another dossier stands beside its
    // fields (an edit saves what they show).
    void mostraProcessoAtual();
    // The part of it that needs no server: the number and the origin.
    void mostraNumeroEOrigem();
    // The origin pickers and registries act only on a dossier being changed.
    void habilitaOrigem();
    // Reads the type list again: a type registered inside a change that was
    // given up is gone from it.
    void releTipos();
    bool editandoProcesso() const;
    QLineEdit *nomeDaPagina(int page) const;
    // Shows a registry and returns the code of the last row saved new in
    // it, or 0 when none was.
    qint64 codigoRegistrado(TFcadSimples *registro);

    std::unique_ptr<Ui::CorpoProcessos> m_ui;
    CadastroProcessos *m_cadastro;
    FolhaDeRosto m_folha;
    bool m_mostrandoOrigem = false;
    // The type list missed its re-read when the link went down: the next
    // change reads it first.
    bool m_releTipos = false;
    // The code the server gave the dossier being inserted, read inside its save.
    bool m_inserindo = false;
    QVariant m_codigoGravado;
    QString m_numeroGravado;
    QMetaObject::Connection m_segueUnidades;
};
