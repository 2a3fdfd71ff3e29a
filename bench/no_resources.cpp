// The benchmark programs hold no module resources: the gauge code's lookups
// find nothing (the click then finds no sound to play, as on a library
// built without its resource script).
#include "platform/resource_table.h"

const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};
