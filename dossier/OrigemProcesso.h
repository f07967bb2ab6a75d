#pragma once

#include <QObject>
#include <QString>
#include <optional>

class CadastroProcessos;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDM;

// The origin of a dossier on its window: four pages (sector, student, staff
// member, external community), each with the name of the one chosen and a
// button that picks it from its table, and the external community's own
// registry. A choice is written into the dossier's fields, and only while a
// dossier is being changed; turning the page drops the choice made.
class OrigemProcesso : public QObject
{
    Q_OBJECT

public:
    struct Controles
    {
        QTabWidget *paginas;
        QLineEdit *nomes[4];
        QToolButton *pesquisas[4];
        QToolButton *cadastroComunidade;
    };
    OrigemProcesso(TDM *dm, CadastroProcessos &cadastro, const Controles &controles, QWidget *janela);

    // Shows the current dossier's origin: its page and the name it keeps.
    void mostra();
    void esvaziaNomes();
    // The pickers and the registry act only on a dossier being changed.
    void habilita(bool alterando);
    // The name on the page shown, when a page is shown.
    std::optional<QString> nomeInteressado() const;

private:
    bool alterando() const;
    QLineEdit *nomeDaPagina(int page) const;
    void pesquisa(int kind);
    void cadastraComunidade();
    void mudouPagina();

    TDM *const m_dm;
    CadastroProcessos &m_cadastro;
    Controles m_controles;
    QWidget *m_janela;
    bool m_mostrando = false;
};
