#pragma once
// The text module's public header: fonts, rich-text markup and text layout.
#include "engine/text/font.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
