/*
 * Holds a product's maker, name and version, registers the three as streamed string properties of
 * a class with no parent class, and copies them between instances.
 */
#include "installer/engine/cmp_TInstallInformation.h"

#include "platform/classes/core/ClassBuilder.h"

const TMetaClass& TInstallInformation::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallInformation>("TInstallInformation", nullptr)
            .String("CompanyName", &TInstallInformation::CompanyName, &TInstallInformation::SetCompanyName)
            .String("ProductName", &TInstallInformation::ProductName, &TInstallInformation::SetProductName)
            .String("Version", &TInstallInformation::Version, &TInstallInformation::SetVersion)
            .Build();
    return Class;
}

void TInstallInformation::Assign(TPersistent* Source)
{
    // Copies all three fields from another TInstallInformation; any other source, null included,
    // is passed to TPersistent::Assign instead.
    auto* other = dynamic_cast<TInstallInformation*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    companyName_ = other->companyName_;
    productName_ = other->productName_;
    version_ = other->version_;
}
