#pragma once

class QString;
class Session;

// Generates dossiers first..last (codes 100 + i) with three moves each
// (codes 100 + j, moves 3i-2..3i), in one transaction, then analyses the
// tables. Dossier i: unit 1 + i % 5, sequence i / 125, year
// 2000 + (i % 125) / 5, so that each short number is shared by the five
// units; its moves follow on the three days after its date, to sector
// 1 + j % 31. Names: a given name and two surnames, with accents, one in
// five in upper and lower case, 3 in 100 of each unit beginning with SILVA.
// The dossiers' current places are filled at the end.
void geraDossiers(Session &s, bool postgres, int first, int last);

// Whether the database already holds the demo data and dossiers 1..last, as
// an earlier run left them (--keep, or the same PostgreSQL database): a
// benchmark then uses them again.
bool temDossiers(Session &s, int last);

// The number that a statement of one count gives ("select count(*) from T").
int contagem(Session &s, const QString &sql);
