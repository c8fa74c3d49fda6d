#pragma once
// The program's help window: HTML topics from the help folder, a contents pane and a keyword index
// that narrows as one types. Topic 100 is the contents page, topic 1000 the keyword index.
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace vantrel {

inline constexpr int kHelpContentsTopic = 100;
inline constexpr int kHelpIndexTopic = 1000;
// Limits no help page comes near, so that laying a page out never holds the samples up for long: the
// largest topic is 12 KB, nests its tables and lists two deep and has five of them; the layout's time
// grows with the square of a page's longest word and doubles with each level of nesting. A page (or a
// picture it shows) beyond one of them is refused with a message naming the limit.
inline constexpr qint64 kLargestHelpFileBytes = 32 * 1024;
inline constexpr int kDeepestHelpNesting = 4;
inline constexpr int kMostHelpBlocks = 100;  // tables and lists on one page

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // helpFolder holds <topic>.html; a missing folder is said in the window, not an error.
    explicit HelpViewer(const QString &helpFolder, QWidget *parent = nullptr);

    // Opens the window at a topic (context help, the contents at 100).
    void showTopic(int topic);
    // Opens the window at the keyword index with no keyword chosen, ready to type.
    void showIndex();

    // The topic shown, or -1 when it is a message of the viewer's own.
    int currentTopic() const;
    QString helpFolder() const { return folder_; }

    QTextBrowser *text() const { return browser_; }
    QListWidget *contentsList() const { return contents_; }
    QLineEdit *indexFilter() const { return filter_; }
    QListWidget *indexList() const { return index_; }
    int currentPane() const;  // 0 contents, 1 index
    QToolButton *backButton() const { return back_; }
    QToolButton *forwardButton() const { return forward_; }

private:
    struct Link {
        QString text;
        QString href;
    };
    bool folderExists() const;
    QString topicPath(int topic) const;
    QList<Link> linksOfFirstList(int topic) const;
    void fillLists();
    void openHref(const QString &href);
    void showMessage(const QString &html);
    void filterIndex(const QString &typed);
    void openItem(QListWidgetItem *item);

    QString folder_;
    bool showingMessage_ = false;
    QTabWidget *tabs_ = nullptr;
    QListWidget *contents_ = nullptr;
    QLineEdit *filter_ = nullptr;
    QListWidget *index_ = nullptr;
    QTextBrowser *browser_ = nullptr;
    QToolButton *back_ = nullptr;
    QToolButton *forward_ = nullptr;
};

}  // namespace vantrel
