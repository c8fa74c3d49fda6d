#include "ui/about_box.h"

#include "platform/layout_geometry.h"
#include "platform/program_files.h"
#include "platform/program_version.h"
#include "ui/icons.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace vantrel {

namespace {

constexpr TwipRect kClient{0, 0, 5892, 5160};
constexpr TwipRect kIconButton{720, 360, 852, 732};
constexpr TwipRect kNameLabel{1920, 360, 3252, 372};
constexpr TwipRect kVersionLabel{2520, 840, 1932, 372};
constexpr TwipRect kOkButton{3720, 4320, 1212, 372};
constexpr TwipRect kDetailsLabel{360, 1440, 5172, 2640};

// QCustomPlot is GPL 3, so the program that links it is GPL 3 or later as a whole.
constexpr char kLicenceText[] =
    "Vantrel is free software: you can redistribute it and/or modify it under the terms of the GNU General "
    "Public License, version 3 or (at your option) any later version. It comes with no warranty. It is "
    "built on Qt and QCustomPlot (GNU GPL 3).";

// The own files of the folder by name, every one the program keeps there, and the entries that are
// many or only there while a copy runs by kind: "BUFFER.SWP, BUFFER.RUN, ..., the COM links, the locks".
QString ownFilesText()
{
    QStringList names;
    for (const char *name : kOwnFileNames)
        if (qstrcmp(name, kBufferLockFileName) != 0 && qstrcmp(name, kMeterLockFileName) != 0)
            names << QLatin1String(name);
    return names.join(QStringLiteral(", ")) + QStringLiteral(", the COM links, the locks");
}

QFont labelFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    // Where Times New Roman is not installed, any serif face stands in.
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPointSize(12);
    return font;
}

}  // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ABOUT_FRM"));
    setWindowTitle(QStringLiteral("About"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(pal);

    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    auto place = [&](QWidget *w, const TwipRect &r) { w->setGeometry(twipsToPixels(r, dpiX, dpiY)); };

    auto makeLabel = [&](const char *name, const QString &text, const TwipRect &r) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1StringView(name));
        label->setFont(labelFont());
        label->setAlignment(Qt::AlignCenter);
        place(label, r);
        return label;
    };
    ABOUT_LBL = makeLabel("ABOUT_LBL", QStringLiteral("K7-340 Vantrel"), kNameLabel);
    ABOUT_VER_LBL =
        makeLabel("ABOUT_VER_LBL", QStringLiteral("Version ") + QLatin1StringView(kProgramVersion), kVersionLabel);

    detailsLabel = new QLabel(this);
    detailsLabel->setObjectName(QStringLiteral("ABOUT_DETAILS_LBL"));
    detailsLabel->setWordWrap(true);
    detailsLabel->setTextFormat(Qt::PlainText);
    detailsLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place(detailsLabel, kDetailsLabel);
    setFilesFolder(QString());

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFlat(true);
    Command1->setFocusPolicy(Qt::NoFocus);
    Command1->setAccessibleName(QStringLiteral("Vantrel"));
    place(Command1, kIconButton);
    const QIcon icon = vantrelIcon(IconId::Program);
    Command1->setIcon(icon);
    Command1->setIconSize(Command1->size() - QSize(4, 4));
    setWindowIcon(icon);

    CMD_OK = new QPushButton(QStringLiteral("OK"), this);
    CMD_OK->setObjectName(QStringLiteral("CMD_OK"));
    CMD_OK->setDefault(true);
    CMD_OK->setAutoDefault(true);
    place(CMD_OK, kOkButton);
    connect(CMD_OK, &QPushButton::clicked, this, &QDialog::accept);
    // The close box and Escape reject, OK accepts: all of them hide the box and hand back to the window.
    connect(this, &QDialog::finished, this, &AboutBox::closed);

    setFixedSize(twipsToPixels(kClient, dpiX, dpiY).size());
}

void AboutBox::setFilesFolder(const QString &folder, int meter)
{
    QString text = QString::fromLatin1(kLicenceText);
    // The box has a fixed size, so a long folder shows its ends on one line and the whole of it as the tooltip.
    const QString whole = QDir::toNativeSeparators(folder);
    const QString shown = detailsLabel->fontMetrics().elidedText(whole, Qt::ElideMiddle, detailsLabel->width());
    if (!folder.isEmpty())
        text += QStringLiteral("\n\n%1 (%2):\n")
                    .arg(meter > 1 ? QStringLiteral("Meter %1's files").arg(meter) : QStringLiteral("Your files"),
                         ownFilesText())
                + shown;
    detailsLabel->setText(text);
    detailsLabel->setToolTip(shown == whole ? QString() : whole);
}

void AboutBox::present()
{
    setEnabled(true);
    show();
    raise();
    activateWindow();
    CMD_OK->setFocus();
}

}  // namespace vantrel
