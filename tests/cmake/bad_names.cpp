// Not built: cmake/check_names.cmake reads it and must refuse the names in capitals of our own, the
// given name taken by a parameter, and nothing else. SAMPLE_TICK in a comment is no name.
#include <QObject>
#include <fcntl.h>

namespace vantrel {

constexpr int TOLERANCE_STEPS[] = {1, 10'000, 100'000};  // the rule's table, but not a name it gives
int SHOW_LCD_STATE(int reading);
bool FOO_BAR_visible = false;  // a lower-case rest does not make a name of our own a given one

struct LcdState {
    bool MIN_LBL_visible = false;  // the given MIN_LBL's own property
};

int openPortList(const char *path)
{
    const char *objectName = "PORT_LIST";  // an object name, as the user sees it
    const char quote = '"';
    return int(Qt::ALT) + open(path, O_RDONLY) + objectName[0] + quote;
}

double samplesFor(double SAMPLE_PERIOD_MS, int blocks);

}  // namespace vantrel
