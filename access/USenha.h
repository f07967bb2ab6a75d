#pragma once

#include "data/SessionContext.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class ControleAcesso;

namespace Ui {
class FrmSenha;
}

// The login window: registration number and password, password change, and
// the authorisation step with the usage audit. Its access rules and their
// session, which commits every statement at once, are in ControleAcesso.
// The window keeps its login state: the failed attempts, whether the login
// succeeded, and the session context that the authorisation step fills.
class TFrmSenha : public QDialog
{
    Q_OBJECT

public:
    // Connects the access rules' session; throws DbError when the server cannot be reached.
    explicit TFrmSenha(QWidget *parent = nullptr);
    ~TFrmSenha() override;

    // Shows the login window modally; when it has closed, returns the
    // session context the login found, or nothing when it did not succeed.
    static std::optional<SessionContext> AutenticaUsuario();
    // Records the start of a use (inserting the audit row, or renewing an
    // unfinished one with a message). Always true.
    bool IniciaUsoAplicacao(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina);

    void Habilita(bool enabled);

    // The access rules on this window's session, which the unit dialog shows.
    ControleAcesso *acesso() const { return m_acesso; }

    // Authenticated, authorised and the use recorded.
    bool loginAceito() const { return m_loginAceito; }
    // Failed attempts, shared by login and password change.
    int tentativas() const { return m_tentativas; }
    // Who, for which application, in which unit, on which machine and with
    // which profile, as the authorisation step found them.
    const SessionContext &contexto() const { return m_contexto; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnOKClick();
    void btnCancelarClick();
    void btnAlterarClick();
    void btnSenhaOKClick();
    void btnSenhaCancClick();

    void createControls();
    void FormCreate();
    void fechaAlteracao();
    bool CamposInformados();
    void Autoriza();
    void Fecha();

    std::unique_ptr<Ui::FrmSenha> m_ui;
    ControleAcesso *m_acesso;
    bool m_loginAceito = false;
    int m_tentativas = 0;
    SessionContext m_contexto;
};
