#pragma once
// drawkit: the graphics engine and entity services, and the command engine.

#include <panekit.h>

#include "drawkit/core/Export.h"
#include "drawkit/controls/ICanvas.h"
#include "drawkit/controls/ICtlEdBits.h"
#include "drawkit/controls/IGTextEdit.h"
#include "drawkit/controls/IGThumbnails.h"
#include "drawkit/controls/IGToolbar.h"
#include "drawkit/entity/IEntity.h"
#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/CDbEntity.h"
#include "drawkit/docsvc/XmlParser.h"
#include "drawkit/docsvc/IObjCache.h"
#include "drawkit/docsvc/INamedObjIdx.h"
#include "drawkit/geoproc/IGeoProc.h"
#include "drawkit/geoproc/IGLClip3.h"
#include "drawkit/geoproc/IGFClip3.h"
#include "drawkit/geoproc/IDirectStyle.h"
#include "drawkit/geoproc/GeoServices.h"
#include "drawkit/geoproc/GeoInfo.h"
#include "drawkit/fonts/IGFont.h"
#include "drawkit/entity/IDynTrak.h"
#include "drawkit/entity/EntityInts.h"
#include "drawkit/entity/ISelSetEx.h"
