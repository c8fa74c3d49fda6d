#pragma once
// The one way a test reaches a panel widget of the window: by its given name, which is its object name.
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace vantrel {

// The widget of type T named `name` under `window`, or null when there is none: for a test that asks which
// kind of widget a name stands for. More than one stops the test at once, as below.
template <class T> T *findPanel(const QWidget &window, const char *name)
{
    const QList<T *> found = window.findChildren<T *>(QString::fromLatin1(name));
    if (found.size() > 1)
        qFatal("%lld widgets named %s of the type asked for under %s, not one", qlonglong(found.size()), name,
               qPrintable(window.objectName()));
    return found.isEmpty() ? nullptr : found.front();
}

// The one widget of type T named `name` under `window`; the test stops at once when there is none or more
// than one, since every later step would be about the wrong widget.
template <class T> T *panel(const QWidget &window, const char *name)
{
    T *found = findPanel<T>(window, name);
    if (!found)
        qFatal("no widget named %s of the type asked for under %s", name, qPrintable(window.objectName()));
    return found;
}

}  // namespace vantrel
