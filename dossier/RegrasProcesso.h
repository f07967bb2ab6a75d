#pragma once

#include <QDateTime>
#include <QString>

// The rules of the dossier register that need no window.

// The stored number as text: the first five characters of the unit's
// protocol code followed by the typed sequence read as a whole number and
// written with 6 digits ("54321" and "123" give "54321000123"). Throws
// ConversionError naming the sequence text when it is no whole number.
QString TextoNrProcesso(const QString &codUnidProtocolizadora, const QString &sequenciaDigitada);

// The year stored with a dossier: that of its date, not of the clock.
int AnoDoProcesso(const QDateTime &dataProcesso);

// The interested party's name as stored: at most 60 characters.
QString NomeInteressadoGravado(const QString &nome);

// Why a dossier cannot be saved yet, or an empty text: an origin is
// needed always, the sector of the first routing only for a new dossier.
QString MotivoRecusa(bool temOrigem, bool novo, bool temSetorInicial);

// The first move of a dossier: its earliest one; among moves sharing the
// earliest date, the one with the lowest code.
extern const QString kSqlPrimeiraTramitacao;

// The dossier just registered, as the list shows it after its save.
extern const QString kSqlProcessoGravado;
