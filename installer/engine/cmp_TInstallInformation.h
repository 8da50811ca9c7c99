// The product an install puts on the machine: its maker, name and version.
// The install component owns one; the uninstall key is named by ProductName.
#pragma once

#include "platform/classes/core/PropertyTable.h"
#include "platform/rtl/Persistent.h"

#include <string>

class TInstallInformation : public TPersistent {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TInstallInformation"; }
    void Assign(TPersistent* Source) override;
    const std::string& CompanyName() const { return companyName_; }
    void SetCompanyName(const std::string& Value) { companyName_ = Value; }
    const std::string& ProductName() const { return productName_; }
    void SetProductName(const std::string& Value) { productName_ = Value; }
    const std::string& Version() const { return version_; }
    void SetVersion(const std::string& Value) { version_ = Value; }

private:
    std::string companyName_ = "My Company";
    std::string productName_ = "My product";
    std::string version_ = "1.0";
};
