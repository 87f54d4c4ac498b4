// Making glyphs taller, so that 8- and 14-row fonts become editable 8x16
// fonts.
#pragma once

#include "convert/Options.h"
#include "fontformats/Font.h"

namespace convert {

// `font` with glyphs `height` rows high: kPad centres each glyph between
// blank rows (the odd row, if any, goes below), kScale repeats each row
// height / font.height times. FormatError when the glyphs are taller than
// `height`, or, for kScale, when `height` is no whole multiple of theirs.
fontformats::Font FitHeight(const fontformats::Font& font, int height, HeightFit fit);

}  // namespace convert
