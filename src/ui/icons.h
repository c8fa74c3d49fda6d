#pragma once
// The pictures of the command buttons and the program's icon, painted at whatever size is asked for.
#include <QIcon>

namespace vantrel {

// MoreAcross and MoreDown: the button of a bar too short for all its items (across, down the bar).
enum class IconId { Save, Print, Play, Stop, PageUp, PageDown, Reset, Zoom, Help, Exit, MoreAcross, MoreDown, Program };

// A disabled button gets a grey version of the same picture.
QIcon vantrelIcon(IconId id);

// Starts drawing the pictures of id at the sizes a window's icon is taken at when its window is made,
// on a thread of its own, so the window can be built meanwhile; the icons vantrelIcon(id) makes from
// then on use them, waiting for them if need be. The same pixels as drawn on the spot. Call it on
// the GUI thread once QApplication is made (painting relies on what it sets up).
void drawIconAhead(IconId id);

// The picture of each command button, by the button's name.
struct ButtonIcon {
    const char *button;
    IconId icon;
};
inline constexpr ButtonIcon kButtonIcons[] = {
    {"CMD_SAVE", IconId::Save},   {"CMD_PRINT", IconId::Print},   {"CMD_PLAY", IconId::Play},
    {"CMD_STOP", IconId::Stop},   {"CMD_PAGEUP", IconId::PageUp}, {"CMD_PAGEDOWN", IconId::PageDown},
    {"CMD_RESET", IconId::Reset}, {"CMD_ZOOM", IconId::Zoom},     {"CMD_HELP", IconId::Help},
    {"CMD_EXIT", IconId::Exit},
};

}  // namespace vantrel
