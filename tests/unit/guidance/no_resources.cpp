// The test binary holds no module resources: the gauge code's resource
// lookups find nothing, as in a library built without a resource script.
#include "platform/resource_table.h"

const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};
