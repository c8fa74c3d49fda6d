#pragma once
// The pictures of the command buttons and the program's icon, painted at whatever size is asked for.
#include <QIcon>

namespace vantrel {

enum class IconId { Save, Print, Play, Stop, PageUp, PageDown, Reset, Zoom, Help, Exit, Program };

// A disabled button gets a grey version of the same picture.
QIcon vantrelIcon(IconId id);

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
