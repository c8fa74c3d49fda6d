#include "ui/program_style.h"

#include "ui/icons.h"

#include <QApplication>
#include <QStyleOption>
#include <QWidget>

namespace vantrel {

ProgramStyle::ProgramStyle() : QProxyStyle(QApplication::style()->name()) {}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // The menu bar asks for its overflow button's picture as it is made. Right to left, the chevrons
    // would point the wrong way: the style's own picture is mirrored.
    const bool rightToLeft = (option   ? option->direction
                              : widget ? widget->layoutDirection()
                                       : QGuiApplication::layoutDirection())
                             == Qt::RightToLeft;
    if (standardIcon == QStyle::SP_ToolBarHorizontalExtensionButton && !rightToLeft)
        return vantrelIcon(IconId::MoreAcross);
    if (standardIcon == QStyle::SP_ToolBarVerticalExtensionButton)
        return vantrelIcon(IconId::MoreDown);
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace vantrel
