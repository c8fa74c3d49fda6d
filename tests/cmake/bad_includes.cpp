// Not built: cmake/check_layers.cmake reads it as a meter source of the core, which must be refused
// on both counts.
#include "ui/dialogs.h"

#include <QWidget>
