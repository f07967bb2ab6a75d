#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class ControleAcesso;

namespace Ui {
class FrmSenha;
}

// Login state of the access-control module. The authorisation step also
// fills five session values, kept inside the module; AutenticaUsuario copies
// them out to start-up, which alone writes the program's session context.
namespace USenha {
extern bool LoginAceito;     // authenticated, authorised and the use recorded
extern int TentativasLogin;  // failed attempts, shared by login and password change
}  // namespace USenha

// The login window: registration number and password, password change, and
// the authorisation step with the usage audit. Its access rules and their
// session, which commits every statement at once, are in ControleAcesso.
class TFrmSenha : public QDialog
{
    Q_OBJECT

public:
    // Connects the access rules' session; throws DbError when the server cannot be reached.
    explicit TFrmSenha(QWidget *parent = nullptr);
    ~TFrmSenha() override;

    // Shows the login window modally; when it has closed, copies the five
    // session values out and returns whether the login succeeded.
    static bool AutenticaUsuario(qint64 &CodUsuario, qint64 &CodAplicacao, qint64 &CodUnidade, QString &NomeMaquina,
                                 QString &Perfil);
    // Records the start of a use (inserting the audit row, or renewing an
    // unfinished one with a message). Always true.
    bool IniciaUsoAplicacao(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina);

    void Habilita(bool enabled);

    // The access rules on this window's session, which the unit dialog shows.
    ControleAcesso *acesso() const { return m_acesso; }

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
};
