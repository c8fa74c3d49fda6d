#pragma once
// The symbolic link that plugs the simulator in where the program looks for its port (e.g. COM1 in
// the program's folder). A stale link is replaced; a real file or folder there is never touched.
#include <QString>

#include "platform/outcome.h"

namespace vantrel {

class SimLink {
public:
    SimLink() = default;
    ~SimLink() { remove(); }
    SimLink(const SimLink &) = delete;
    SimLink &operator=(const SimLink &) = delete;

    // Makes linkPath point at target; a failure when the path holds something other than a link.
    Outcome create(const QString &linkPath, const QString &target);
    // Removes the link if it is still ours (it points at our target); safe to call twice.
    void remove();

private:
    QString linkPath_;
    QString target_;
};

}  // namespace vantrel
