// PNG previews of the generated bitmaps, single and composed as the host
// draws each gauge (overlay and icons over the background, pure black
// transparent), with sample texts in the text boxes, and a second version of
// each gauge with its click areas outlined, for checking the artwork by eye.
#pragma once

#include <string>

// Reads the bitmaps back from `generated_dir` and writes the previews into
// `preview_dir`. False, with the reason on standard error, if a bitmap cannot
// be read or a PNG cannot be written (or PNG support was not built in).
bool write_previews(const std::string &generated_dir, const std::string &preview_dir);
