/*
 * Turns the button table into tool buttons in one pass, linking each to the one before it for the
 * tab order, and returns them keyed by name while the frame owns them as their parent.
 */
#include "ui/command_buttons.h"

#include "ui/icons.h"

#include <QToolButton>

namespace vantrel {

QHash<QString, QToolButton *> buildCommandButtons(QWidget *buttonFrame)
{
    QHash<QString, QToolButton *> buttons;
    QWidget *previous = nullptr;
    for (const ButtonEntry &e : kButtonTable) {
        auto *button = new QToolButton(buttonFrame);
        const QString name = QString::fromLatin1(e.name);
        button->setObjectName(name);
        button->setToolTip(QString::fromLatin1(e.tooltip));
        button->setAccessibleName(QString::fromLatin1(e.tooltip));
        button->setEnabled(e.enabledAtStart);
        // A button with no entry in the icon table keeps no icon.
        for (const ButtonIcon &i : kButtonIcons)
            if (name == QLatin1String(i.button))
                button->setIcon(vantrelIcon(i.icon));
        button->setAutoRaise(false);
        // Tab reaches the button, but a click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
        buttons.insert(name, button);
    }
    return buttons;
}

}  // namespace vantrel
