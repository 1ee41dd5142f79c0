/*
 * The TEST command's start function answers CMDSTART_DONE instead of an object.
 */
#include "app/TestCommand.h"

#include "drawkit/cmd/CmdRecords.h"

IMObject* StartCmdTest()
{
    return reinterpret_cast<IMObject*>(CMDSTART_DONE);
}
