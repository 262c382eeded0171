#include "gameflow/DataSave.h"

// Three zeros added one by one, as a new record's list gets them: capacity 4, counter 3.
DataSave::DataSave() : idFigures{0, 0, 0} {}
