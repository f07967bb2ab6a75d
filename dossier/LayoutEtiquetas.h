#pragma once

#include "report/ReportLayout.h"

// The sheets of adhesive labels, Letter paper, filled down each column
// first; each number of the batch (column "Numero") fills three labels.

// "Etiqueta 1 ": 4 columns of 20 labels of 12.7 mm, the number in Arial 10.
ReportLayout LayoutEtiqueta1();
// "Etiqueta 2 (38,2 mm  X 21,2) mm": 5 columns of 12 labels of 21.2 mm, Arial 8.
ReportLayout LayoutEtiqueta2();
// "Etiqueta 3 (com código de barras)": the common sheet of 3 columns of 10
// labels of 66.675 × 25.4 mm (margins 12.7 mm top and bottom, 4.7625 mm left
// and right, columns 69.85 mm apart); the number in Arial 10 over the
// Code 128 barcode of its short form (column "NumeroCurto").
ReportLayout LayoutEtiqueta3();
