#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

class Session;

// Many dossiers sent to one sector in one go, each move recorded with the
// routing window's own statement, all in one transaction: all or nothing.
namespace TramitacaoEmLote {

struct Item
{
    double codProcesso = 0;
    QString numero;  // as the user knows it: the short number typed, or the full one
};

enum class Motivo { NaoEncontrado, JaNoDestino };

struct Pendencia
{
    QString numero;
    Motivo motivo;
    double codProcesso = 0;  // none when not found
};

// Moves sent to the server per group: the progress is told, and Cancel
// taken, between groups.
constexpr int kGrupo = 100;

// The dossiers of short numbers typed or scanned one per line ("000060/2003";
// blank lines are skipped, a number given twice is taken once). Where several
// units share a number, the first dossier of the view. The lines that find
// no dossier go to naoEncontrados. The look-ups go out in groups, one wait
// per group.
QVector<Item> leNumeros(Session &session, const QString &texto, QVector<Pendencia> *naoEncontrados);

// The items whose dossier is now in the destination sector.
QVector<Pendencia> jaNoDestino(Session &session, const QVector<Item> &itens, double codSetor);

// Records a move of each item to the sector on the date, in one transaction
// of its own unit of work. progresso(feitos, total) is called after each
// group; when it returns false (Cancel) nothing is kept and grava returns
// false. A refusal of the server throws, and nothing is kept.
bool grava(Session &session, const QVector<Item> &itens, double codSetor, const QDateTime &data,
           const std::function<bool(int, int)> &progresso);

}  // namespace TramitacaoEmLote
