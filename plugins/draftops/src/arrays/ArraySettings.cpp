/*
 * Gives every copy-array run the same settings, made on first use.
 */
#include "arrays/ArraySettings.h"

ArraySettings& SharedArraySettings()
{
    static ArraySettings settings;
    return settings;
}
