#pragma once
// The row of picture buttons above the content, left to right: the tab order follows the table.
#include <QHash>
#include <QString>

class QToolButton;
class QWidget;

struct ButtonEntry {
    const char *name;
    const char *tooltip;  // also the accessible name, since the button shows no text
    int left;             // twips in BUTTON_FRAME; every button sits at top 120 and is 492 high
    int width;
    bool enabledAtStart;
};

inline constexpr int kButtonTop = 120;
inline constexpr int kButtonHeight = 492;

inline constexpr ButtonEntry kButtonTable[] = {
    {"CMD_SAVE", "Save To File", 120, 492, true},
    {"CMD_PRINT", "Print Graph", 600, 492, true},
    {"CMD_PLAY", "Start linkage", 1320, 492, true},
    {"CMD_STOP", "Stop linkage", 1800, 492, false},
    {"CMD_PAGEUP", "Page Up Data Log", 2520, 612, false},
    {"CMD_PAGEDOWN", "Page Down Data Log", 3120, 612, false},
    {"CMD_RESET", "Clear Memory Buffer", 3720, 492, true},
    {"CMD_ZOOM", "Zoom all data ", 4200, 492, true},
    {"CMD_HELP", "Help", 4920, 492, true},
    {"CMD_EXIT", "Exit", 5400, 492, true},
};

// Creates the buttons in BUTTON_FRAME in table order.
QHash<QString, QToolButton *> buildCommandButtons(QWidget *buttonFrame);
