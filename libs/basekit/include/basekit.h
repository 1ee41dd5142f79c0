#pragma once
// basekit: the object and message core, the containers and services, the
// geometry functions and the image files.

#include "basekit/core/Export.h"
#include "basekit/core/IMObject.h"
#include "basekit/core/MsgVocab.h"
#include "basekit/core/GPTable.h"
#include "basekit/tree/IDbObject.h"
#include "basekit/tree/IDbList.h"
#include "basekit/tree/IDbMasterList.h"
#include "basekit/tree/IDbEnumObj.h"
#include "basekit/lists/ILList.h"
#include "basekit/lists/CLList.h"
#include "basekit/system/ISystem.h"
#include "basekit/services/Services.h"
#include "basekit/binread/IBDScan.h"
#include "basekit/arrays/IArray.h"
#include "basekit/strings/IStr.h"
