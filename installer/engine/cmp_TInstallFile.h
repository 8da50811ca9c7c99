// The file component placed on a form.
#pragma once

#include "installer/engine/cmp_TCustomInstallFile.h"

class TInstallFile : public TCustomInstallFile {
public:
    using TCustomInstallFile::TCustomInstallFile;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
