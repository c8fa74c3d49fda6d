/*
 * Walks kMenuTable once, top to bottom, and turns its flat rows into nested menus. A submenu row
 * is remembered by its depth, and later rows one level deeper are added to it, so a submenu has to
 * stand in the table before its children. The returned hashes let callers find the menus and
 * actions by name.
 */
#include "ui/menu_table.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace vantrel {

MenuBarItems buildMenuBar(QMenuBar *bar)
{
    MenuBarItems items;
    QMenu *open[3] = {nullptr, nullptr, nullptr};  // the menu that takes rows of depth 1 and 2
    int topics[3] = {0, 0, 0};
    QActionGroup *group = nullptr;
    QMenu *groupMenu = nullptr;

    for (const MenuEntry &e : kMenuTable) {
        const QString name = QString::fromLatin1(e.name);
        // A zero topic is taken from the enclosing menu: "MENU_PRINT_GRAPH" at depth 1 has 0 and
        // gets topics[0], which the "file" row set to 600.
        const int topic = e.topic != 0 ? e.topic : (e.depth > 0 ? topics[e.depth - 1] : 0);
        QAction *action = nullptr;

        if (e.row == MenuRow::Submenu) {
            QMenu *menu = e.depth == 0 ? bar->addMenu(QString::fromUtf8(e.caption))
                                       : open[e.depth - 1]->addMenu(QString::fromUtf8(e.caption));
            menu->setObjectName(name);
            menu->setToolTipsVisible(true);
            action = menu->menuAction();
            open[e.depth] = menu;
            topics[e.depth] = topic;
            items.menus.insert(name, menu);
        } else if (e.row == MenuRow::Separator) {
            action = open[e.depth - 1]->addSeparator();
        } else {
            QMenu *menu = open[e.depth - 1];
            action = menu->addAction(QString::fromUtf8(e.caption));
            if (e.shortcut[0] != '\0')
                action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            action->setCheckable(e.row == MenuRow::Toggle || e.row == MenuRow::Choice);
            if (e.row == MenuRow::Choice) {
                // The first choice of each menu starts a group of its own and is the one checked.
                if (groupMenu != menu) {
                    group = new QActionGroup(menu);
                    group->setExclusive(true);
                    groupMenu = menu;
                    action->setChecked(true);
                }
                // Joined after setChecked(), so the group takes the first choice as its current
                // one. A separator between choices does not split the group, since groupMenu
                // changes at choice rows alone.
                group->addAction(action);
            }
        }
        action->setObjectName(name);
        action->setProperty(kHelpTopicProperty, topic);
        items.actions.insert(name, action);
    }
    return items;
}

}  // namespace vantrel
