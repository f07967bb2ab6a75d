#pragma once

#include "report/ReportLayout.h"

// The two sheets of adhesive labels, Letter paper, filled down each column
// first; each number of the batch (column "Numero") fills three labels.

// "Etiqueta 1 ": 4 columns of 20 labels of 12.7 mm, the number in Arial 10.
ReportLayout LayoutEtiqueta1();
// "Etiqueta 2 (38,2 mm  X 21,2) mm": 5 columns of 12 labels of 21.2 mm, Arial 8.
ReportLayout LayoutEtiqueta2();
