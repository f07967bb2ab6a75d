#pragma once

class QTableView;
class RecordSet;

// Gives each column of a view that shows the record set's fields in order a
// width that shows its values: a text field as many average characters as it
// holds (10 to 70), any other field 12; never narrower than its title nor
// than the values already read, up to 600 pixels.
void AjustaColunasAosCampos(QTableView *view, const RecordSet &query);
