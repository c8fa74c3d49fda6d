#pragma once
// The pictures of the command buttons and the program's icon, painted at whatever size is asked for.
#include <QIcon>

enum class IconId { Save, Print, Play, Stop, PageUp, PageDown, Reset, Zoom, Help, Exit, Program };

// A disabled button gets a grey version of the same picture.
QIcon vantrelIcon(IconId id);
