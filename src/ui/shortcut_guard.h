#pragma once
// Keeps the window's own shortcuts from being eaten by the widget that has the focus (the read-only log
// would take Ctrl+A and Ctrl+X as select-all and cut), and turns F1 on a highlighted menu item into
// a request for that item's help topic.
#include <QKeySequence>
#include <QList>
#include <QObject>

class QMenu;
class QWidget;

namespace vantrel {

class ShortcutGuard final : public QObject {
    Q_OBJECT
public:
    ShortcutGuard(QList<QKeySequence> keys, QObject *parent);
    void guard(QWidget *widget);  // the widget no longer claims these keys
    void watchMenu(QMenu *menu);  // F1 there asks for the highlighted item's topic

signals:
    void helpTopicRequested(int topic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QKeySequence> keys_;
};

}  // namespace vantrel
