/*
 * Defaults the constructor and destructor where cApplicationConfig is complete, as its unique_ptr
 * needs.
 */
#include "xwin/application.h"

#include "system/settings/application_config.h"

cWIApplication::cWIApplication() = default;
cWIApplication::~cWIApplication() = default;
