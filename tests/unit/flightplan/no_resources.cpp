// The loader test holds no module resources: the click of the ROUTE page
// finds no sound to play, as in a library built without its resources.
#include "platform/resource_table.h"

const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};
