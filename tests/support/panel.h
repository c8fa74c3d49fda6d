#pragma once
// The one way a test reaches a panel widget of the window: by its given name, which is its object name.
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace vantrel {

// The one widget of type T named `name` under `window`; the test stops at once when there is none or more
// than one, since every later step would be about the wrong widget.
template <class T> T *panel(const QWidget &window, const char *name)
{
    const QList<T *> found = window.findChildren<T *>(QString::fromLatin1(name));
    if (found.size() != 1)
        qFatal("%lld widgets named %s of the type asked for under %s, not one", qlonglong(found.size()), name,
               qPrintable(window.objectName()));
    return found.front();
}

}  // namespace vantrel
