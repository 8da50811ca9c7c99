// Objects that can copy themselves from one another and store extra data in a
// form file. TFiler is the form-file layer's; the runtime only names it.
#pragma once

#include "platform/rtl/Object.h"

class TFiler;

class TPersistent : public TObject {
public:
    std::string ClassName() const override { return "TPersistent"; }

    // Copies Source into this object; a class that can't raises EConvertError
    // "Cannot assign a <source class> to a <this class>".
    virtual void Assign(TPersistent* Source);

    // Extra data that a form file stores beside the published properties.
    virtual void DefineProperties(TFiler* Filer);

protected:
    // Asks Dest's side: called by Assign when this class does not know Source.
    virtual void AssignTo(TPersistent* Dest);

private:
    [[noreturn]] void AssignError(TPersistent* Source);
};
