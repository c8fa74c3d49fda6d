#include "ui/help_viewer.h"

#include "platform/program_files.h"
#include "platform/regular_file.h"
#include "ui/icons.h"
#include "ui/screen_fit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vantrel {

namespace {

constexpr int kHrefRole = Qt::UserRole;

// Topic n of the help is the page n.html in its folder.
QString topicFile(int topic)
{
    return QString::number(topic) + QStringLiteral(".html");
}

// Reads a help file whole; a failure (with the reason) for anything but a regular file, which could hang
// the open or be endless, and for a file larger than any help needs: the window lays a page out while
// the samples wait, so a page of megabytes would hold them up.
OutcomeOf<QByteArray> readHelpFile(const QString &path)
{
    QFile file(path);
    if (const Outcome opened = openRegularFile(file, QIODevice::ReadOnly); !opened.ok)
        return OutcomeOf<QByteArray>::failure(opened.message);
    QByteArray bytes = file.read(kLargestHelpFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return OutcomeOf<QByteArray>::failure(file.errorString());
    if (bytes.size() > kLargestHelpFileBytes)
        return OutcomeOf<QByteArray>::failure(
            QStringLiteral("it is larger than %1 KB, more than any help page needs").arg(kLargestHelpFileBytes / 1024));
    return OutcomeOf<QByteArray>::success(std::move(bytes));
}

// Tables and lists nested deeper, or more of them, than any help page has take the layout seconds to
// minutes; such a page is refused before it is laid out. The reason, or "" for a page that may be shown.
QString nestingRefusal(const QByteArray &page)
{
    int blocks = 0;
    static const QRegularExpression tag(QStringLiteral("<(/?)(table|ul|ol|blockquote|div)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    for (auto it = tag.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool opens = m.capturedLength(1) == 0;
        depth = opens ? depth + 1 : std::max(0, depth - 1);
        if (opens && ++blocks > kMostHelpBlocks)
            return QStringLiteral("it has more than %1 tables and lists, more than any help page needs")
                .arg(kMostHelpBlocks);
        if (depth > kDeepestHelpNesting)
            return QStringLiteral("it nests tables or lists more than %1 deep, more than any help page needs")
                .arg(kDeepestHelpNesting);
    }
    return {};
}

// A help page, read and checked before it is laid out.
OutcomeOf<QByteArray> readHelpPage(const QString &path)
{
    OutcomeOf<QByteArray> read = readHelpFile(path);
    if (read.ok)
        if (const QString refused = nestingRefusal(read.value); !refused.isEmpty())
            return OutcomeOf<QByteArray>::failure(refused);
    return read;
}

// Every page and picture the browser loads is read the safe way; the page just checked by openHref is
// handed over as read, so what is shown is what was checked.
class HelpBrowser final : public QTextBrowser {
public:
    void showPage(const QUrl &url, const QByteArray &bytes)
    {
        page_ = url;
        pageBytes_ = bytes;
        setSource(url);
        pageBytes_.clear();
        page_.clear();
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        if (!page_.isEmpty() && name == page_)
            return pageBytes_;
        if (!name.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        const OutcomeOf<QByteArray> read = readHelpFile(name.toLocalFile());
        if (!read.ok)
            return QVariant();
        return read.value;
    }

private:
    QUrl page_;
    QByteArray pageBytes_;
};

}  // namespace

HelpViewer::HelpViewer(const QString &helpFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), folder_(QDir::cleanPath(helpFolder))
{
    setObjectName(QStringLiteral("HELP_VIEWER"));
    setWindowTitle(QStringLiteral("Vantrel Help"));
    setWindowIcon(vantrelIcon(IconId::Help));

    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("HELP_CONTENTS"));
    contents_->setWordWrap(true);

    auto *indexPane = new QWidget;
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("HELP_INDEX_FILTER"));
    filter_->setPlaceholderText(QStringLiteral("Type the first letters of a keyword"));
    filter_->setClearButtonEnabled(true);
    index_ = new QListWidget;
    index_->setObjectName(QStringLiteral("HELP_INDEX_LIST"));
    index_->setWordWrap(true);
    auto *indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(filter_);
    indexLayout->addWidget(index_);

    tabs_ = new QTabWidget;
    tabs_->addTab(contents_, QStringLiteral("&Contents"));
    tabs_->addTab(indexPane, QStringLiteral("&Index"));

    browser_ = new HelpBrowser;
    browser_->setObjectName(QStringLiteral("HELP_TEXT"));
    browser_->setOpenExternalLinks(false);

    auto *splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({300, 560});
    // The browser goes back and forward with Alt+Left and Alt+Right itself, but only while it has the
    // focus; the buttons say the keys exist and work from the lists too.
    // An action rather than the button's own shortcut: that one clicks only after an animation delay.
    auto makeButton = [this](const char *name, const QString &text, QStyle::StandardPixmap icon,
                             const QKeySequence &key) {
        auto *action = new QAction(style()->standardIcon(icon), text, this);
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        action->setEnabled(false);
        addAction(action);
        auto *button = new QToolButton;
        button->setObjectName(QLatin1StringView(name));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setDefaultAction(action);
        return button;
    };
    back_ = makeButton("HELP_BACK", QStringLiteral("Back"), QStyle::SP_ArrowBack, QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_ = makeButton("HELP_FORWARD", QStringLiteral("Forward"), QStyle::SP_ArrowForward,
                          QKeySequence(Qt::ALT | Qt::Key_Right));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    resizeWithinScreen(this, {860, 620});

    connect(contents_, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    connect(contents_, &QListWidget::itemClicked, this, &HelpViewer::openItem);
    connect(index_, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    connect(index_, &QListWidget::itemClicked, this, &HelpViewer::openItem);
    connect(filter_, &QLineEdit::textChanged, this, &HelpViewer::filterIndex);
    connect(filter_, &QLineEdit::returnPressed, this, [this] { openItem(index_->currentItem()); });
    connect(back_->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_->defaultAction(), &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_->defaultAction(), &QAction::setEnabled);

    fillLists();
}

bool HelpViewer::folderExists() const
{
    return QFileInfo(folder_).isDir();
}

QString HelpViewer::topicPath(int topic) const
{
    return QDir(folder_).filePath(topicFile(topic));
}

QList<HelpViewer::Link> HelpViewer::linksOfFirstList(int topic) const
{
    const OutcomeOf<QByteArray> read = readHelpPage(topicPath(topic));
    if (!read.ok)
        return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(read.value));
    // Only the page's first list counts: the links around it are navigation and cross references.
    QList<Link> links;
    QTextList *list = nullptr;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!block.textList() || (list && block.textList() != list))
            continue;
        list = block.textList();
        // An anchor whose text changes format is split into fragments; consecutive ones with one href are one link.
        QString lastHref;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            if (href.isEmpty()) {
                lastHref.clear();
                continue;
            }
            if (href == lastHref && !links.isEmpty())
                links.last().text += fragment.text();
            else
                links.append({fragment.text(), href});
            lastHref = href;
        }
    }
    for (Link &link : links)
        link.text = link.text.simplified();
    return links;
}

void HelpViewer::fillLists()
{
    // The contents page and the index page are the one source of both lists.
    auto *first = new QListWidgetItem(QStringLiteral("Contents"), contents_);
    first->setData(kHrefRole, topicFile(kHelpContentsTopic));
    QStringList seen;
    for (const Link &link : linksOfFirstList(kHelpContentsTopic)) {
        if (seen.contains(link.href))
            continue;
        seen.append(link.href);
        auto *item = new QListWidgetItem(link.text, contents_);
        item->setData(kHrefRole, link.href);
    }
    for (const Link &link : linksOfFirstList(kHelpIndexTopic)) {
        auto *item = new QListWidgetItem(link.text, index_);
        item->setData(kHrefRole, link.href);
    }
}

void HelpViewer::showMessage(const QString &html)
{
    browser_->setHtml(html);
    showingMessage_ = true;
}

void HelpViewer::openHref(const QString &href)
{
    if (!folderExists()) {
        showMessage(QStringLiteral("<h2>Help not found</h2><p>The help files were not found where expected: "
                                   "<b>%1</b></p><p>They belong in the folder VANTREL.HLP next to the "
                                   "program, or in share/vantrel/ beside the bin folder of an installed "
                                   "copy.</p>")
                        .arg(QDir::toNativeSeparators(folder_).toHtmlEscaped()));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(folder_ + QLatin1Char('/')).resolved(QUrl(href));
    if (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) {
        showMessage(QStringLiteral("<h2>Help topic not found</h2><p>The help topic <b>%1</b> is not in the help "
                                   "files at <b>%2</b>.</p>")
                        .arg(href.toHtmlEscaped(), QDir::toNativeSeparators(folder_).toHtmlEscaped()));
        return;
    }
    const OutcomeOf<QByteArray> page = readHelpPage(url.toLocalFile());
    if (!page.ok) {
        showMessage(
            QStringLiteral("<h2>Help topic cannot be read</h2><p>The help topic <b>%1</b> cannot be read: "
                           "%2.</p>")
                .arg(QDir::toNativeSeparators(url.toLocalFile()).toHtmlEscaped(), page.message.toHtmlEscaped()));
        return;
    }
    showingMessage_ = false;
    static_cast<HelpBrowser *>(browser_)->showPage(url, page.value);
}

void HelpViewer::showTopic(int topic)
{
    openHref(topicFile(topic));
    // A minimized help window would stay hidden behind its icon, and the help command seem to do nothing.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void HelpViewer::showIndex()
{
    showTopic(kHelpIndexTopic);
    tabs_->setCurrentIndex(1);
    filter_->clear();
    filterIndex(QString());
    filter_->setFocus();
}

int HelpViewer::currentPane() const
{
    return tabs_->currentIndex();
}

int HelpViewer::currentTopic() const
{
    const QUrl source = browser_->source();
    if (showingMessage_ || !source.isLocalFile())
        return -1;
    bool ok = false;
    const int topic = QFileInfo(source.toLocalFile()).completeBaseName().toInt(&ok);
    return ok ? topic : -1;
}

void HelpViewer::filterIndex(const QString &typed)
{
    const QString key = typed.trimmed();
    QListWidgetItem *best = nullptr;
    QListWidgetItem *firstShown = nullptr;
    for (int i = 0; i < index_->count(); ++i) {
        QListWidgetItem *item = index_->item(i);
        const bool shown = item->text().contains(key, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (!shown)
            continue;
        if (!firstShown)
            firstShown = item;
        if (!best && item->text().startsWith(key, Qt::CaseInsensitive))
            best = item;
    }
    // A keyword that starts with what was typed is the likeliest one; Enter opens it.
    index_->setCurrentItem(key.isEmpty() ? nullptr : (best ? best : firstShown));
}

void HelpViewer::openItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString href = item->data(kHrefRole).toString();
    // The keyword index is used from its own pane, where typing narrows it.
    if (item->listWidget() == contents_ && href == topicFile(kHelpIndexTopic)) {
        showIndex();
        return;
    }
    openHref(href);
}

}  // namespace vantrel
