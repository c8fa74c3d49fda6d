/*
 * Filters key events before the widgets it watches see them. For a guarded widget it stops the
 * ShortcutOverride of a listed key, leaving the key to the shortcut map; for a watched menu it
 * claims a plain F1, then closes the open popups and emits a help topic when the key press
 * follows.
 */
#include "ui/shortcut_guard.h"

#include "ui/menu_table.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace vantrel {

ShortcutGuard::ShortcutGuard(QList<QKeySequence> keys, QObject *parent) : QObject(parent), keys_(std::move(keys)) {}

void ShortcutGuard::guard(QWidget *widget)
{
    widget->installEventFilter(this);
}

void ShortcutGuard::watchMenu(QMenu *menu)
{
    menu->installEventFilter(this);
}

bool ShortcutGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *menu = qobject_cast<QMenu *>(watched);
    if (menu && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        if (event->type() == QEvent::ShortcutOverride) {
            // Claimed here so that F1 reaches the menu as a key press instead of running "Content".
            event->accept();
            return true;
        }
        QAction *item = menu->activeAction();
        // Read before the popups close, while the item is still highlighted; 0 falls back to the
        // topic of the menu itself.
        const int topic = item ? item->property(kHelpTopicProperty).toInt() : 0;
        // Closes nested menus one by one until no popup is left.
        for (QWidget *popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();
        emit helpTopicRequested(topic != 0 ? topic : menu->menuAction()->property(kHelpTopicProperty).toInt());
        return true;
    }
    if (menu || event->type() != QEvent::ShortcutOverride)
        return false;
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence &k : keys_) {
        if (k == pressed) {
            event->ignore();  // not the widget's: the shortcut map runs the command
            return true;
        }
    }
    return false;
}

}  // namespace vantrel
