/*
 * Connects the origin tab pages, their search buttons and name fields to the register's origin
 * fields. Every button and page change runs through executaAcao with the window. The origin
 * changes only while the dossier is being inserted or edited: a search or a community registration
 * sets both the kind and the code, and a page switch by the user clears them. mostra picks the
 * dossier's page without triggering that clearing, by setting the m_mostrando flag for the
 * duration of the change.
 */
#include "OrigemProcesso.h"

#include "CadastroProcessos.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "registry/UcadComunidade.h"
#include "search/u_PesquisaTabelas.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/Icones.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>

OrigemProcesso::OrigemProcesso(TDM *dm, CadastroProcessos &cadastro, const Controles &controles, QWidget *janela)
    : QObject(janela), m_dm(dm), m_cadastro(cadastro), m_controles(controles), m_janela(janela)
{
    // Kinds 0 to 3 each have their own search button, and that button searches its own kind.
    for (int kind = 0; kind < 4; ++kind) {
        m_controles.pesquisas[kind]->setIcon(icone(Icone::Lupa));
        connect(m_controles.pesquisas[kind], &QToolButton::clicked, this,
                [this, kind] { executaAcao(m_janela, [this, kind] { pesquisa(kind); }); });
    }
    m_controles.cadastroComunidade->setIcon(icone(Icone::Pessoas));
    connect(m_controles.cadastroComunidade, &QToolButton::clicked, this,
            [this] { executaAcao(m_janela, [this] { cadastraComunidade(); }); });
    // Any change of the current page reaches mudouPagina, whether it comes from the user or from
    // mostra.
    connect(m_controles.paginas, &QTabWidget::currentChanged, this,
            [this] { executaAcao(m_janela, [this] { mudouPagina(); }); });
}

bool OrigemProcesso::alterando() const
{
    const RecordSet::State state = m_cadastro.processo->state();
    return state == RecordSet::State::Insert || state == RecordSet::State::Edit;
}

QLineEdit *OrigemProcesso::nomeDaPagina(int page) const
{
    // An index outside 0 to 3, for example -1 when there is no page or ORIGEM is null, gives no
    // field.
    return page >= 0 && page < 4 ? m_controles.nomes[page] : nullptr;
}

void OrigemProcesso::esvaziaNomes()
{
    for (QLineEdit *nome : m_controles.nomes)
        nome->clear();
}

void OrigemProcesso::habilita(bool alterando)
{
    for (QToolButton *b : m_controles.pesquisas)
        b->setEnabled(alterando);
    m_controles.cadastroComunidade->setEnabled(alterando);
}

std::optional<QString> OrigemProcesso::nomeInteressado() const
{
    // The current page's field text becomes the stored interested party. With no current page,
    // nothing is returned and the stored name is left as it is.
    if (const QLineEdit *nome = nomeDaPagina(m_controles.paginas->currentIndex()))
        return nome->text();
    return std::nullopt;
}

void OrigemProcesso::mostra()
{
    // A null ORIGEM becomes -1, which selects no page and fills no name.
    const int kind = m_cadastro.ORIGEM->isNull() ? -1 : int(m_cadastro.ORIGEM->asInteger());
    if (kind >= 0 && kind < m_controles.paginas->count()) {
        // Showing a dossier's page is no choice of the user's: nothing is dropped.
        const QScopedValueRollback<bool> mostrando(m_mostrando, true);
        m_controles.paginas->setCurrentIndex(kind);
    }
    if (QLineEdit *nome = nomeDaPagina(kind))
        nome->setText(m_cadastro.NOMEINTERESSADO->asString());
}

void OrigemProcesso::pesquisa(int kind)
{
    // The choice is written into the dossier: only while one is being changed.
    if (!alterando())
        return;
    const CadastroProcessos::Origem &o = CadastroProcessos::origem(kind);
    qint64 codigo = 0;
    QString nome;
    const QString campoNome = QLatin1String(o.nome);
    // A cancelled search returns false and leaves the dossier and the name untouched.
    if (!PesquisaTabela(m_dm, codigo, nome, m_cadastro.listaDaOrigem(kind), QLatin1String(o.tabela),
                        QString::fromUtf8(o.titulo), QLatin1String(o.chave), campoNome, campoNome))
        return;
    m_cadastro.defineOrigem(kind, codigo);
    // The name shown is the one the search returned.
    nomeDaPagina(kind)->setText(nome);
}

void OrigemProcesso::cadastraComunidade()
{
    if (!alterando())
        return;
    const qint64 novo = (new TFcadComunidade(m_dm, m_janela))->Registra();
    // A result of 0 means no member was registered.
    if (novo == 0)
        return;
    // A member added and then deleted in the registry is not taken.
    const QString nome = m_cadastro.nomeDaComunidade(novo);
    // A null text means the member is no longer found; an empty name still counts as found.
    if (nome.isNull())
        return;
    // Page 3 is the external community page, matching origin kind 3.
    m_controles.nomes[3]->setText(nome);
    m_cadastro.defineOrigem(3, novo);
}

void OrigemProcesso::mudouPagina()
{
    // Clearing happens only for a page change the user makes while editing; while showing a
    // dossier or when the dossier is not being edited, the origin is kept.
    if (m_mostrando || !alterando())
        return;
    m_cadastro.limpaOrigem();
    esvaziaNomes();
}
