// simhost links the platform layer for named shared memory and sleeping; the
// layer's resource lookup searches this table, which is empty because
// simhost itself carries no gauge resources.
#include "platform/resource_table.h"

const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};
