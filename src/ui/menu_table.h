#pragma once
// The menu bar as one table: every item in screen order with its name, caption, shortcut and help topic.
// The rate and appearance choices are also the core's: their names come from its tables.
#include "datalog/sample_schedule.h"
#include "settings/plot_appearance.h"

#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace vantrel {

enum class MenuRow { Submenu, Command, Toggle, Choice, Separator };

struct MenuEntry {
    int depth;  // 0: on the bar, 1: in a bar menu, 2: in a submenu
    MenuRow row;
    const char *name;      // object name of the action (submenus: of the menu and its action)
    const char *caption;   // with the access key after "&"
    const char *shortcut;  // QKeySequence text, "" for none
    int topic;             // help topic for F1 on the highlighted item; 0: the enclosing menu's topic
};

// A Choice row belongs to the exclusive group of its submenu; the first Choice of each group starts checked.
inline constexpr MenuEntry kMenuTable[] = {
    {0, MenuRow::Submenu, "file", "&File", "", 600},
    // Another window of the program, for the next meter that no window has open.
    {1, MenuRow::Command, "newMeterWindow", "&New Meter Window", "Ctrl+N", 100},
    {1, MenuRow::Separator, "file_separator_meter", "-", "", 0},
    {1, MenuRow::Command, "Save", "&Save", "Ctrl+S", 600},
    {1, MenuRow::Command, "Save_As", "Save &As...", "Ctrl+A", 600},
    {1, MenuRow::Command, "EXPORT_CSV", "Export &CSV...", "", 600},
    {1, MenuRow::Separator, "file_separator0", "-", "", 0},
    {1, MenuRow::Command, "MENU_PRINT_GRAPH", "&Print Graph", "Ctrl+P", 0},
    {1, MenuRow::Command, "SAVE_GRAPH_IMAGE", "Save &Graph Image...", "", 600},
    {1, MenuRow::Separator, "file_separator1", "-", "", 0},
    {1, MenuRow::Command, "Exit", "&Exit", "Ctrl+X", 300},
    {0, MenuRow::Submenu, "run", "&Run", "", 300},
    {1, MenuRow::Command, "MENU_START", "&Start", "Ctrl+F5", 300},
    {1, MenuRow::Separator, "run_separator", "-", "", 0},
    {1, MenuRow::Command, "MENU_STOP", "&Stop", "Shift+F5", 300},
    // The alarm's sound stops until the next alarm; enabled while it is heard.
    {1, MenuRow::Command, "silenceAlarm", "Si&lence Alarm", "Ctrl+M", 800},
    {0, MenuRow::Submenu, "option", "&Option", "", 300},
    {1, MenuRow::Submenu, "COM", "&COM Port", "", 300},
    {2, MenuRow::Choice, "COM1", "COM 1", "", 300},
    {2, MenuRow::Choice, "COM2", "COM 2", "", 300},
    {2, MenuRow::Choice, "COM3", "COM 3", "", 300},
    {2, MenuRow::Choice, "COM4", "COM 4", "", 300},
    // Beyond the four ports: chooses the device behind each of them, as the COMn links.
    {2, MenuRow::Separator, "com_separator", "-", "", 0},
    {2, MenuRow::Command, "ASSIGN_PORTS", "Assign Ports...", "", 300},
    {1, MenuRow::Separator, "optionseparator1", "-", "", 0},
    {1, MenuRow::Submenu, "RATE", "&Sampling Rate", "", 300},
    {2, MenuRow::Choice, kSampleRates[0].item, "1s", "", 300},
    {2, MenuRow::Choice, kSampleRates[1].item, "2s", "", 30},
    {2, MenuRow::Choice, kSampleRates[2].item, "5s", "", 300},
    {2, MenuRow::Choice, kSampleRates[3].item, "10s", "", 300},
    {2, MenuRow::Choice, kSampleRates[4].item, "30s", "", 300},
    {2, MenuRow::Choice, kSampleRates[5].item, "60s", "", 300},
    {1, MenuRow::Command, "limits", "&Limits...", "", 800},
    {1, MenuRow::Separator, "optionseparator2", "-", "", 0},
    {1, MenuRow::Submenu, "WIDTH", "Line &Width", "", 900},
    {2, MenuRow::Choice, kLineWidthItems[0].name, "0", "", 900},
    {2, MenuRow::Choice, kLineWidthItems[1].name, "1", "", 900},
    {2, MenuRow::Choice, kLineWidthItems[2].name, "2", "", 900},
    {2, MenuRow::Choice, kLineWidthItems[3].name, "3", "", 900},
    {2, MenuRow::Choice, kLineWidthItems[4].name, "4", "", 900},
    {2, MenuRow::Choice, kLineWidthItems[5].name, "5", "", 900},
    {1, MenuRow::Separator, "optionseparator3", "-", "", 0},
    {1, MenuRow::Submenu, "STYLE", "Line &Style", "", 900},
    {2, MenuRow::Choice, kLineStyleItems[0].name, "Solid", "", 900},
    {2, MenuRow::Choice, kLineStyleItems[1].name, "Step", "", 900},
    {2, MenuRow::Choice, kLineStyleItems[2].name, "Dash", "", 900},
    {2, MenuRow::Choice, kLineStyleItems[3].name, "Dot", "", 900},
    {2, MenuRow::Choice, kLineStyleItems[4].name, "Dash Dot", "", 900},
    {1, MenuRow::Submenu, "POINT", "&Point Style", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[0].name, "NONE", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[1].name, "Empty Square", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[2].name, "Solid Square", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[3].name, "Empty Diamond", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[4].name, "Solid Diamond", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[5].name, "Asterisk", "", 900},
    {2, MenuRow::Choice, kPointStyleItems[6].name, "Cross", "", 900},
    {1, MenuRow::Separator, "optionseparator4", "-", "", 0},
    {1, MenuRow::Toggle, kFillItem.name, "&Fill to Base", "", 900},
    {1, MenuRow::Toggle, kGridItem.name, "&Grid Line", "", 900},
    // Kept in OPTIONS.CFG, not DEFAULT.CFG: what the X axis labels its ticks with.
    {1, MenuRow::Separator, "optionseparator5", "-", "", 0},
    {1, MenuRow::Submenu, "xAxisLabels", "&X Axis", "", 900},
    {2, MenuRow::Choice, "xAxisSampleNumbers", "Sample &Numbers", "", 900},
    {2, MenuRow::Choice, "xAxisTimeOfDay", "&Time of Day", "", 900},
    {0, MenuRow::Submenu, "TOOLS", "&Tools", "", 500},
    {1, MenuRow::Command, "CLEAR_LOG", "&Clear Data Log Buffer", "", 500},
    {1, MenuRow::Separator, "tool_separator", "-", "", 0},
    {1, MenuRow::Command, "AUTO_ZOOM", "&Auto Zoom All", "", 700},
    {1, MenuRow::Command, "zoomBack", "Zoom &Back", "Ctrl+Z", 700},
    {1, MenuRow::Separator, "largeReadingSeparator", "-", "", 0},
    {1, MenuRow::Command, "largeReading", "Large Rea&ding", "Ctrl+L", 400},
    {1, MenuRow::Separator, "alarmsSeparator", "-", "", 0},
    {1, MenuRow::Command, "alarms", "Ala&rms...", "", 800},
    {0, MenuRow::Submenu, "help", "&Help", "", 100},
    {1, MenuRow::Command, "Content", "&Content...", "F1", 100},
    {1, MenuRow::Command, "INDEX", "&Index...", "", 0},
    {1, MenuRow::Separator, "helpseparator1", "-", "", 0},
    {1, MenuRow::Command, "About", "&About  Vantrel", "", 100},
};

// The property of every action that holds its help topic.
inline constexpr char kHelpTopicProperty[] = "helpTopic";

struct MenuBarItems {
    QHash<QString, QAction *> actions;  // every row, separators and submenus included
    QHash<QString, QMenu *> menus;      // the submenus by name
};

// Fills the bar from kMenuTable. The shortcuts belong to the bar's window; ShortcutGuard keeps its widgets
// from claiming them.
MenuBarItems buildMenuBar(QMenuBar *bar);

}  // namespace vantrel
