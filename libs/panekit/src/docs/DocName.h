#pragma once
// The name a document gives itself, asked the one way every reader in this
// library asks it.

#include <basekit.h>

#include "panekit/dialogs/ColorDlgs.h"

// The document's name, or `none` when there is no document or it answers
// no name.
inline const char16_t* DocName(IMObject* doc, const char16_t* none = nullptr)
{
    const auto* name = static_cast<const char16_t*>(MsgTo(doc, MSG_DocGetName));
    return name ? name : none;
}
