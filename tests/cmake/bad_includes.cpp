// Not built: cmake/check_layers.cmake reads it as a meter source of the core, which must be refused
// on both counts, and as a widget file of the graph built into the core, which its folder refuses.
#include "ui/dialogs.h"

#include <QWidget>
