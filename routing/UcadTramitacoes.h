#pragma once

#include "registry/UMasterCad.h"

#include "data/SessionContext.h"

class BuscaProcesso;
class DBDateEdit;
class DBLookupComboBox;
class DBRadioGroup;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

// The routing window: records that a dossier, found by its short number
// ("000060/2003"), was sent to an active sector on a chosen date. It only
// inserts moves; it never changes, deletes, searches or prints them.
class TFcadTramitacoes : public TMasterCad
{
    Q_OBJECT

public:
    TFcadTramitacoes(TDM *dm, const SessionContext &contexto, QWidget *parent = nullptr);

    Field *QueryCODPROCESSO, *QueryCODSETOR, *QueryDATA;

    RecordSet *qryDadosProcesso;
    DataSource *dsDadosProcesso;
    RecordSet *qryUltimoSetor;
    Field *qryUltimoSetorSETOR_ATUAL;
    DataSource *dsUltimoSetores;
    RecordSet *qrySetores;
    Field *qrySetoresCODSETOR, *qrySetoresDESCRICAO;

    QFrame *PainelDados;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *Edit1 = nullptr;  // compared in the event filter before the controls exist
    QToolButton *SpeedButton10;
    DBRadioGroup *DBRadioGroup1;
    DBDateEdit *DateTimePicker1;
    DBLookupComboBox *DBLookupComboBox1;
    QFrame *Panel5;
    QLineEdit *DBEdit2, *DBEdit1;
    QPlainTextEdit *DBMemo1;

    static const QString kQuerySql;
    static const QString kUltimoSetorSql;
    static const QString kSetoresSql;
    static const QString kNaoEncontrado;
    static const QString kNumeroInvalido;
    static const QString kSemSetor;

    void actNovoExecute() override;
    void actCancelarExecute() override;
    // The look-up of the short number typed in Edit1.
    void SpeedButton10Click();

protected:
    bool podeGravar() override;
    void preparaRegistro() override;
    void aposGravacao(Gravacao gravacao) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void criaConsultas();
    void criaControles();
    void Edit1KeyPress(const QKeyEvent *key);
    void localiza();
    void naoEncontrado();
    void fechaConsultas();
    // Back to idle: nothing found, nothing typed, the panel disabled.
    void encerraEntrada();

    BuscaProcesso *m_busca;
    const SessionContext m_contexto;
};
