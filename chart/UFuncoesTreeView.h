#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class QTreeWidget;
class RecordSet;

// The sector chart as a plain tree: one root captioned "VORLANE" and one node
// per sector, captioned with the sector's level path, a space and its name.
// Siblings stand in ascending order of their captions, compared as the tree
// view compares texts: by the workstation's language (code unit by code unit
// under the C locale, "b" before "B" under pt_BR); a node added beside equal
// captions goes after them. Nodes are addressed by their absolute index in
// display order: depth first, the root being 0.
//
// A tree finds a sector's parent either by scanning its nodes in display
// order (Busca::Varredura) or through an index (Busca::Indice) that finds the
// same node without the scan: adding a node never changes the relative order
// of the nodes already there, so the first node in display order with a given
// level only changes when a new node with that level comes before it.
class ArvoreSetores
{
public:
    enum class Busca { Varredura, Indice };

    struct No
    {
        QString texto;
        No *pai = nullptr;
        std::vector<No *> filhos;  // in display order
        int serie = 0;             // order of creation, which orders equal captions
    };

    explicit ArvoreSetores(Busca busca = Busca::Indice);
    ~ArvoreSetores();
    ArvoreSetores(const ArvoreSetores &) = delete;
    ArvoreSetores &operator=(const ArvoreSetores &) = delete;

    Busca busca() const { return m_busca; }
    // Leaves the root alone.
    void limpa();
    No *raiz() const { return m_raiz; }
    int count() const { return int(m_nos.size()); }
    // Adds a node under pai, among its siblings in caption order.
    No *adiciona(No *pai, const QString &texto);
    // Every node in display order; the root first.
    std::vector<const No *> emOrdem() const;

    // The index: the first node in display order whose level, without its
    // last component, is chave.
    No *primeiroDaChave(const QString &chave) const;

    // Whether a comes before b in display order.
    static bool precede(const No *a, const No *b);

private:
    // On the keys of a large chart (short texts of digits and full stops)
    // Qt's own hash table measured several times slower than chained buckets.
    struct HashTexto
    {
        size_t operator()(const QString &texto) const noexcept { return qHash(texto, 0); }
    };
    using Indice = std::unordered_map<QString, No *, HashTexto>;

    void indexa(No *no);

    Busca m_busca;
    std::vector<std::unique_ptr<No>> m_nos;
    No *m_raiz = nullptr;
    Indice m_primeiroDaChave;
};

// The pieces of texto cut at every occurrence of separador, empty ones kept,
// the piece after the last separator always present. An empty separator or
// text gives no pieces.
QStringList QuebraTexto(const QString &separador, const QString &texto);
// The text before its first space, or the whole text.
QString PrimeiraPalavra(const QString &texto);
// Whether B is the parent path of A: one piece fewer, at least one, each
// equal to A's piece at the same place.
bool ComparaNiveis(const QStringList &A, const QStringList &B);

// The parent of a sector of level nivel: the first node in display order
// whose level, without its last component, is nivel without its last two
// pieces. None when the tree holds only the root. An empty level has no
// parent, and a node of empty level is no one's parent.
ArvoreSetores::No *LocalizaPai(const ArvoreSetores &arvore, const QString &nivel);
// Adds the sector's node under its parent, or under the root when it has none.
ArvoreSetores::No *InsereSetor(ArvoreSetores &arvore, const QString &nivel, const QString &nome);
// The absolute index of the first node whose level is the first word of
// texto; 0 (the root) when there is none.
int LocalizaNivel(const ArvoreSetores &arvore, const QString &texto);

// Builds the tree from the sectors of a result set (opened here unless it
// is open already) and returns the absolute index of the node to select for texto.
int MontaOrganograma(ArvoreSetores &arvore, RecordSet *setores, const QString &campoNivel, const QString &texto,
                     const QString &campoNome);
// Builds the chart with the index, fills the tree view in one go (its
// repainting suspended) and selects the node named by texto, which it shows.
// When the result set cannot be read the view is left as it was.
void MontaOrganograma(QTreeWidget *Organograma, RecordSet *setores, const QString &campoNivel, const QString &texto,
                      const QString &campoNome);
// Fills a tree view with a built tree and selects the node of absolute index selecionado.
void PreencheOrganograma(QTreeWidget *Organograma, const ArvoreSetores &arvore, int selecionado);
