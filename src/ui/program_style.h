#pragma once
// The application's style with the few standard pictures the window needs before it is shown drawn by
// the program: the style's own are image files, and the first image file read makes Qt load every
// image format plugin it has, a cost the first frame does not need.
#include <QProxyStyle>

namespace vantrel {

class ProgramStyle final : public QProxyStyle {
public:
    // Over a new instance of the style the application would use (QApplication must exist).
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

}  // namespace vantrel
