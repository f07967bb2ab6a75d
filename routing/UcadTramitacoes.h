#pragma once

#include "registry/UMasterCad.h"

#include <memory>
#include "data/SessionContext.h"

class BuscaProcesso;
class QKeyEvent;
namespace Ui {
class CorpoTramitacoes;
}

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

    static const QString kQuerySql;
    static const QString kUltimoSetorSql;
    static const QString kSetoresSql;
    static const QString kNaoEncontrado;
    static const QString kNumeroInvalido;
    static const QString kSemSetor;

    ~TFcadTramitacoes() override;

    void actNovoExecute() override;
    void actCancelarExecute() override;
    // The look-up of the short number typed in the number box.
    void SpeedButton10Click();

protected:
    bool podeGravar() override;
    void preparaRegistro() override;
    void aposGravacao(Gravacao gravacao) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void criaConsultas();
    // The form, and what it cannot hold: lists, icons, bindings, event operations.
    void criaControles();
    void Edit1KeyPress(const QKeyEvent *key);
    void localiza();
    void naoEncontrado();
    void fechaConsultas();
    // Back to idle: nothing found, nothing typed, the panel disabled.
    void encerraEntrada();

    // Made with the controls; empty before, as the event filter sees it.
    std::unique_ptr<Ui::CorpoTramitacoes> m_ui;
    BuscaProcesso *m_busca;
    const SessionContext m_contexto;
};
