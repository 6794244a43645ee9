#include "platform/widgets/resources.h"

#include <QtGlobal>

// Outside the namespace: the macro declares a global registration function.
static void registerAssets() { Q_INIT_RESOURCE(pkassets); }

namespace pk {

void initResources() {
    static const bool done = (registerAssets(), true);
    Q_UNUSED(done);
}

} // namespace pk
