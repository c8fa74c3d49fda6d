#pragma once
// The row of picture buttons above the content, left to right: the tab order follows the table.
#include <QHash>
#include <QString>

class QToolButton;
class QWidget;

namespace vantrel {

// Their places are the layout's (kButtonPlaces).
struct ButtonEntry {
    const char *name;
    const char *tooltip;  // also the accessible name, since the button shows no text
    bool enabledAtStart;
};

inline constexpr ButtonEntry kButtonTable[] = {
    {"CMD_SAVE", "Save To File", true},
    {"CMD_PRINT", "Print Graph", true},
    {"CMD_PLAY", "Start linkage", true},
    {"CMD_STOP", "Stop linkage", false},
    {"CMD_PAGEUP", "Page Up Data Log", false},
    {"CMD_PAGEDOWN", "Page Down Data Log", false},
    {"CMD_RESET", "Clear Memory Buffer", true},
    {"CMD_ZOOM", "Zoom all data ", true},
    {"CMD_HELP", "Help", true},
    {"CMD_EXIT", "Exit", true},
};

// Creates the buttons in BUTTON_FRAME in table order.
QHash<QString, QToolButton *> buildCommandButtons(QWidget *buttonFrame);

}  // namespace vantrel
