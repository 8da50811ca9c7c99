/*
 * Registers TInstallFile's runtime class, derived from TCustomInstallFile's, with no properties of
 * its own.
 */
#include "installer/engine/cmp_TInstallFile.h"

#include "platform/classes/core/ClassBuilder.h"

const TMetaClass& TInstallFile::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallFile>("TInstallFile", &TCustomInstallFile::StaticClass()).Build();
    return Class;
}
