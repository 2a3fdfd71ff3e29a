// The implementations of the two stb libraries that simhost uses: font
// rasterising and PNG writing. No state of simhost's own.
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
