/*
 * Builds the sector chart from result rows: each row becomes a node in an ArvoreSetores under the
 * parent found for its level, kept in caption order among its siblings, and the built tree is then
 * copied into a QTreeWidget with one node selected. The parent is found either by scanning every
 * node in display order or through m_primeiroDaChave, which adiciona keeps up to date in
 * Busca::Indice mode. Absolute indexes come from the same depth-first order in emOrdem,
 * LocalizaNivel and adicionaItens, so an index found in the tree selects the matching item in the
 * view. A parent must be inserted before its children; a sector whose parent is not yet there goes
 * under the root.
 */
#include "UFuncoesTreeView.h"

#include "data/Field.h"
#include "data/RecordSet.h"

#include <QTreeWidget>
#include <algorithm>

namespace {

const QString kRaiz = QStringLiteral("VORLANE");
const QChar kPonto = u'.';

QStringView primeiraPalavra(QStringView texto)
{
    // The result views into texto, which must outlive it; "1.2. Finance" gives "1.2.".
    const qsizetype espaco = texto.indexOf(u' ');
    return espaco < 0 ? texto : texto.left(espaco);
}

// Sibling order: captions as the tree view compares them (by the workstation's
// language), then order of creation.
bool antesNaOrdem(const ArvoreSetores::No *a, const ArvoreSetores::No *b)
{
    const int c = QString::localeAwareCompare(a->texto, b->texto);
    // The tie on serie makes the order strict, so upper_bound puts a new node after every equal
    // caption.
    return c != 0 ? c < 0 : a->serie < b->serie;
}

int profundidade(const ArvoreSetores::No *no)
{
    int d = 0;
    for (; no->pai; no = no->pai)
        ++d;
    return d;
}

// The key a sector's parent must have: its level without the last two
// pieces, i.e. up to its last but one full stop. None when that leaves no piece.
bool chaveDoPai(const QString &nivel, QString *chave)
{
    // Example: "1.2.3." has its last stop at 5 and the one before at 3, giving key "1.2", which
    // indexa gives to a node of level "1.2.". The check is <= 0 because a search from -1 would
    // start again from the end.
    const int ultimo = nivel.lastIndexOf(kPonto);
    if (ultimo <= 0)
        return false;
    const int penultimo = nivel.lastIndexOf(kPonto, ultimo - 1);
    if (penultimo < 0)
        return false;
    *chave = nivel.left(penultimo);
    return true;
}

// A text's pieces at the full stop without the last one; false when there
// are no pieces to remove one from (an empty text).
bool semUltimaPeca(const QString &texto, QStringList *pecas)
{
    *pecas = QuebraTexto(QString(kPonto), texto);
    if (pecas->isEmpty())
        return false;
    pecas->removeLast();
    return true;
}

ArvoreSetores::No *varrePai(const ArvoreSetores &arvore, const QString &nivel)
{
    QStringList A;
    if (!semUltimaPeca(nivel, &A))
        return nullptr;
    const std::vector<const ArvoreSetores::No *> nos = arvore.emOrdem();
    // Starts at 1 to skip the root, and each insertion scans the whole tree, so building a chart
    // this way grows with the square of its size.
    for (size_t i = 1; i < nos.size(); ++i) {
        QStringList B;
        if (semUltimaPeca(PrimeiraPalavra(nos[i]->texto), &B) && ComparaNiveis(A, B))
            return const_cast<ArvoreSetores::No *>(nos[i]);
    }
    return nullptr;
}

void adicionaItens(QTreeWidgetItem *item, const ArvoreSetores::No *no, std::vector<QTreeWidgetItem *> &emOrdem)
{
    // Items are pushed in the same depth-first order as emOrdem, so a tree index is also an index
    // into emOrdem here.
    emOrdem.push_back(item);
    if (no->filhos.empty())
        return;
    QList<QTreeWidgetItem *> filhos;
    filhos.reserve(qsizetype(no->filhos.size()));
    for (const ArvoreSetores::No *filho : no->filhos) {
        auto *f = new QTreeWidgetItem(QStringList{filho->texto});
        adicionaItens(f, filho, emOrdem);
        filhos << f;
    }
    // Adding all children in one call, rather than one by one, keeps the view's per-insert work
    // down.
    item->addChildren(filhos);
}

}  // namespace

ArvoreSetores::ArvoreSetores(Busca busca) : m_busca(busca)
{
    limpa();
}

ArvoreSetores::~ArvoreSetores() = default;

void ArvoreSetores::limpa()
{
    // Destroys every node, so any No pointer returned before becomes dangling.
    m_nos.clear();
    m_primeiroDaChave.clear();
    m_nos.push_back(std::make_unique<No>());
    m_raiz = m_nos.back().get();
    m_raiz->texto = kRaiz;
}

ArvoreSetores::No *ArvoreSetores::adiciona(No *pai, const QString &texto)
{
    m_nos.push_back(std::make_unique<No>());
    No *no = m_nos.back().get();
    no->texto = texto;
    no->pai = pai;
    // The node's position in m_nos: unique and growing, so later nodes sort after equal captions.
    no->serie = int(m_nos.size()) - 1;
    std::vector<No *> &irmaos = pai->filhos;
    // Rows come ordered by level, so a new node mostly goes last.
    if (irmaos.empty() || !antesNaOrdem(no, irmaos.back()))
        irmaos.push_back(no);
    else
        irmaos.insert(std::upper_bound(irmaos.begin(), irmaos.end(), no, antesNaOrdem), no);
    // In Varredura mode the index stays empty and primeiroDaChave finds nothing.
    if (m_busca == Busca::Indice)
        indexa(no);
    return no;
}

ArvoreSetores::No *ArvoreSetores::primeiroDaChave(const QString &chave) const
{
    const auto it = m_primeiroDaChave.find(chave);
    return it == m_primeiroDaChave.end() ? nullptr : it->second;
}

void ArvoreSetores::indexa(No *no)
{
    const QStringView nivel = primeiraPalavra(no->texto);
    const qsizetype ultimo = nivel.lastIndexOf(kPonto);
    if (ultimo < 0)
        return;
    // A node of level "1.2." is filed under "1.2"; a level with no full stop, such as an empty
    // one, is not indexed.
    No *&primeiro = m_primeiroDaChave[nivel.left(ultimo).toString()];
    if (!primeiro || precede(no, primeiro))
        primeiro = no;
}

bool ArvoreSetores::precede(const No *a, const No *b)
{
    int da = profundidade(a), db = profundidade(b);
    const No *x = a, *y = b;
    // Lifts the deeper node until both stand at the same depth.
    for (; da > db; --da)
        x = x->pai;
    for (; db > da; --db)
        y = y->pai;
    if (x == y)  // one holds the other, and comes first
        return a != b && x == a;
    // Climbs both together until they are siblings, whose order then decides.
    while (x->pai != y->pai) {
        x = x->pai;
        y = y->pai;
    }
    return antesNaOrdem(x, y);
}

std::vector<const ArvoreSetores::No *> ArvoreSetores::emOrdem() const
{
    std::vector<const No *> ordem;
    ordem.reserve(m_nos.size());
    std::vector<const No *> pilha{m_raiz};
    while (!pilha.empty()) {
        const No *no = pilha.back();
        pilha.pop_back();
        ordem.push_back(no);
        // Children are pushed in reverse so that the first child is popped first, giving
        // depth-first display order.
        for (auto it = no->filhos.rbegin(); it != no->filhos.rend(); ++it)
            pilha.push_back(*it);
    }
    return ordem;
}

QStringList QuebraTexto(const QString &separador, const QString &texto)
{
    QStringList pecas;
    if (separador.isEmpty() || texto.isEmpty())
        return pecas;
    // The first piece exists from the start, so "a..b" gives "a", "", "b" and "." gives two empty
    // pieces.
    pecas << QString();
    const QStringView sep(separador);
    for (qsizetype i = 0; i < texto.size();) {
        if (QStringView(texto).mid(i, sep.size()) == sep) {
            pecas << QString();
            i += sep.size();
        } else {
            pecas.last() += texto.at(i);
            ++i;
        }
    }
    return pecas;
}

QString PrimeiraPalavra(const QString &texto)
{
    return primeiraPalavra(texto).toString();
}

bool ComparaNiveis(const QStringList &A, const QStringList &B)
{
    // An empty A makes A.size() - 1 equal -1, which no size matches.
    if (B.size() != A.size() - 1 || B.isEmpty())
        return false;
    for (qsizetype i = 0; i < B.size(); ++i)
        if (B.at(i) != A.at(i))
            return false;
    return true;
}

ArvoreSetores::No *LocalizaPai(const ArvoreSetores &arvore, const QString &nivel)
{
    if (arvore.count() < 2)
        return nullptr;
    if (arvore.busca() == ArvoreSetores::Busca::Varredura)
        return varrePai(arvore, nivel);
    QString chave;
    return chaveDoPai(nivel, &chave) ? arvore.primeiroDaChave(chave) : nullptr;
}

ArvoreSetores::No *InsereSetor(ArvoreSetores &arvore, const QString &nivel, const QString &nome)
{
    ArvoreSetores::No *pai = LocalizaPai(arvore, nivel);
    // The caption puts the level before a space, so primeiraPalavra recovers the level as long as
    // it holds no space.
    return arvore.adiciona(pai ? pai : arvore.raiz(), nivel + u' ' + nome);
}

int LocalizaNivel(const ArvoreSetores &arvore, const QString &texto)
{
    // Run once per chart: a scan costs no more than keeping an index.
    const QStringView nivel = primeiraPalavra(texto);
    const std::vector<const ArvoreSetores::No *> nos = arvore.emOrdem();
    for (size_t i = 1; i < nos.size(); ++i)
        if (primeiraPalavra(nos[i]->texto) == nivel)
            return int(i);
    return 0;
}

int MontaOrganograma(ArvoreSetores &arvore, RecordSet *setores, const QString &campoNivel, const QString &texto,
                     const QString &campoNome)
{
    arvore.limpa();
    // Every row is read, after first(), from the start, whether or not the set was already open.
    if (!setores->isOpen())
        setores->open();
    const Field *nivel = setores->fieldByName(campoNivel);
    const Field *nome = setores->fieldByName(campoNome);
    for (setores->first(); !setores->eof(); setores->next())
        InsereSetor(arvore, nivel->asString(), nome->asString());
    return LocalizaNivel(arvore, texto);
}

void MontaOrganograma(QTreeWidget *Organograma, RecordSet *setores, const QString &campoNivel, const QString &texto,
                      const QString &campoNome)
{
    ArvoreSetores arvore(ArvoreSetores::Busca::Indice);
    const int selecionado = MontaOrganograma(arvore, setores, campoNivel, texto, campoNome);
    PreencheOrganograma(Organograma, arvore, selecionado);
}

void PreencheOrganograma(QTreeWidget *Organograma, const ArvoreSetores &arvore, int selecionado)
{
    std::vector<QTreeWidgetItem *> emOrdem;
    emOrdem.reserve(size_t(arvore.count()));
    auto *raiz = new QTreeWidgetItem(QStringList{arvore.raiz()->texto});
    adicionaItens(raiz, arvore.raiz(), emOrdem);

    Organograma->setUpdatesEnabled(false);
    // Clearing and adding while updates are off means the view is repainted once, after the whole
    // tree is in.
    Organograma->clear();
    Organograma->addTopLevelItem(raiz);
    Organograma->setUpdatesEnabled(true);

    // Clamps the index into range; emOrdem always holds at least the root, so a 0 or an index past
    // the end still selects an item.
    QTreeWidgetItem *item = emOrdem.at(size_t(qBound(0, selecionado, int(emOrdem.size()) - 1)));
    // Opens every ancestor so the selected item can be seen and scrolled to.
    for (QTreeWidgetItem *acima = item->parent(); acima; acima = acima->parent())
        acima->setExpanded(true);
    Organograma->setCurrentItem(item);
    Organograma->scrollToItem(item);
}
