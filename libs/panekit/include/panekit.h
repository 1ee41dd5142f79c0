#pragma once
// panekit: the window system, the software renderer and the resources.

#include <basekit.h>

#include "panekit/core/Export.h"
#include "panekit/render/Device.h"
#include "panekit/fonts/GlyphKey.h"
#include "panekit/text/TextChar.h"
#include "panekit/bidi/IBiDi.h"
#include "panekit/render/IStencil.h"
#include "panekit/render/IClipRgn.h"
#include "panekit/render/IPenAA.h"
#include "panekit/render/IABfr.h"
#include "panekit/render/IDraw.h"
#include "panekit/images/IBkImage.h"
#include "panekit/images/IImageMgr.h"
#include "panekit/fonts/FontNames.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/fonts/IFTFont.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/typeface/IGlyphCache.h"
#include "panekit/typeface/IFontFace2.h"
#include "panekit/typeface/IFontTypeMgr2.h"
#include "panekit/typeface/IFontMgr2.h"
#include "panekit/controls/ITxIndex.h"
#include "panekit/text/IFont2.h"
#include "panekit/clipboard/IClipboard.h"
